#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"

namespace qv {

// Sets or clears the test-harness variable for one test and puts it back afterwards.
class HarnessVariable {
public:
    explicit HarnessVariable(const char* value) {
        const char* old = std::getenv(LaunchOptions::kTestHarnessVariable);
        if (old) old_ = old;
        if (value) {
            ::setenv(LaunchOptions::kTestHarnessVariable, value, 1);
        } else {
            ::unsetenv(LaunchOptions::kTestHarnessVariable);
        }
    }
    ~HarnessVariable() {
        if (old_) {
            ::setenv(LaunchOptions::kTestHarnessVariable, old_->c_str(), 1);
        } else {
            ::unsetenv(LaunchOptions::kTestHarnessVariable);
        }
    }

private:
    std::optional<std::string> old_;
};

}  // namespace qv
