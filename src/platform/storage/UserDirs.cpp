#include "platform/storage/UserDirs.h"

#include <cctype>
#include <sstream>
#include <string>

#include "platform/storage/InputFile.h"

namespace qv::UserDirs {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The value after '=' as a shell would read it: quotes removed, escapes resolved. A "$HOME"
// that was escaped or single-quoted is no variable; it is marked by a false `expandsHome`.
struct Value {
    std::string text;
    bool expandsHome = false;
};

std::optional<Value> unquoted(std::string_view raw) {
    raw = trimmed(raw);
    Value v;
    const auto takeHome = [&](std::string_view& s) {
        for (std::string_view name : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
            // "$HOMEDIR" is another variable; "${HOME}" ends at its brace.
            const bool ends = name.back() == '}' || s.size() == name.size() || s[name.size()] == '/';
            if (s.substr(0, name.size()) == name && ends) {
                s.remove_prefix(name.size());
                v.expandsHome = true;
                return;
            }
        }
    };
    if (!raw.empty() && raw.front() == '\'') {
        if (raw.size() < 2 || raw.back() != '\'') return std::nullopt;
        v.text = raw.substr(1, raw.size() - 2);
        return v;
    }
    bool quoted = !raw.empty() && raw.front() == '"';
    if (quoted) {
        if (raw.size() < 2 || raw.back() != '"') return std::nullopt;
        raw = raw.substr(1, raw.size() - 2);
    }
    takeHome(raw);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) c = raw[++i];
        else if (!quoted && std::isspace(static_cast<unsigned char>(c))) return std::nullopt;  // a bare value is one word
        v.text.push_back(c);
    }
    return v;
}

// `folder` made plain ("Pictures/" and "./" folded); none when it is not absolute or is the
// home folder itself, which is how a named folder is switched off.
std::optional<std::filesystem::path> usableFolder(std::filesystem::path folder, const std::filesystem::path& home) {
    if (!folder.is_absolute()) return std::nullopt;
    folder = folder.lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    if (!home.empty() && (folder == home.lexically_normal() || folder == (home / "").lexically_normal().parent_path())) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace

std::optional<std::filesystem::path> folderIn(std::string_view fileText, std::string_view key,
                                              const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    std::istringstream lines{std::string(fileText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view l = trimmed(line);
        if (l.empty() || l.front() == '#') continue;
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos || trimmed(l.substr(0, eq)) != key) continue;
        const std::optional<Value> value = unquoted(l.substr(eq + 1));
        if (!value) continue;
        std::filesystem::path folder;
        if (value->expandsHome) {
            std::string rest = value->text;
            while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
            folder = rest.empty() ? home : home / rest;
        } else {
            folder = value->text;
        }
        found = usableFolder(folder, home);
    }
    return found;
}

std::optional<std::filesystem::path> picturesFolder(const EnvironmentReader& env) {
    const std::optional<std::string> homeValue = env("HOME");
    const bool hasHome = homeValue && std::filesystem::path(*homeValue).is_absolute();
    const std::filesystem::path home = hasHome ? std::filesystem::path(*homeValue) : std::filesystem::path();
    // The desktop's session may set the variable itself; the file is what it is made from.
    if (const std::optional<std::string> exported = env("XDG_PICTURES_DIR")) {
        if (auto folder = usableFolder(*exported, home)) return folder;
    }
    if (!hasHome) return std::nullopt;
    if (const auto config = configHome(env)) {
        // Anything but a small regular file (a FIFO that would block, a file of megabytes) is
        // no list of folders: the folder falls back as if there were none.
        const InputFile file = InputFile::read(*config / "user-dirs.dirs", kMaxFileBytes);
        if (file) {
            if (auto folder = folderIn(*file.bytes, "XDG_PICTURES_DIR", home)) return folder;
        }
    }
    std::error_code ec;
    const std::filesystem::path pictures = home / "Pictures";
    if (std::filesystem::is_directory(pictures, ec)) return pictures;
    return std::nullopt;
}

}  // namespace qv::UserDirs
