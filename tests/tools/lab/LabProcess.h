#pragma once

// Runs the built quorvale-lab in a folder of its own and reports what it did: exit status,
// standard output and error, and every file the folder holds afterwards.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lab::test {

namespace fs = std::filesystem;

inline std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct Outcome {
    int status = -1;  // the exit status; -1 when killed by a signal
    std::string out;
    std::string err;
};

// A scratch folder: `work` is the lab's current folder, the captured output lives beside it.
class LabFolder {
public:
    explicit LabFolder(const std::string& name) {
        root_ = fs::temp_directory_path() / ("qv-lab-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(work());
    }
    ~LabFolder() { fs::remove_all(root_); }
    LabFolder(const LabFolder&) = delete;
    LabFolder& operator=(const LabFolder&) = delete;

    fs::path work() const { return root_ / "work"; }

    // Every file and folder under work, with the contents of each file.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(work())) {
            const std::string name = fs::relative(e.path(), work()).string();
            files[name] = e.is_directory() ? "<folder>" : contents(e.path());
        }
        return files;
    }

    // Runs quorvale-lab with the arguments; fileSizeLimit (bytes) makes every write past it
    // fail as on a full disk; stdoutPath replaces the captured standard output.
    Outcome run(const std::vector<std::string>& args, std::optional<rlim_t> fileSizeLimit = std::nullopt,
                const char* stdoutPath = nullptr) const {
        const fs::path outFile = root_ / "stdout.txt";
        const fs::path errFile = root_ / "stderr.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(work().c_str()) != 0) ::_exit(127);
            ::alarm(300);  // a command that hangs fails its test (the timer outlives exec)
            const int out = ::open(stdoutPath ? stdoutPath : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0) ::_exit(127);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (fileSizeLimit) {
                std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
                const rlimit limit{*fileSizeLimit, *fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            std::string program = QV_LAB_BINARY;
            argv.push_back(program.data());
            std::vector<std::string> copies = args;
            for (auto& a : copies) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        Outcome o;
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = stdoutPath ? "" : contents(outFile);
        o.err = contents(errFile);
        return o;
    }

private:
    fs::path root_;
};

}  // namespace lab::test
