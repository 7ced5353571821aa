// Names of parameterised test cases: gtest takes only letters, digits and '_'.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace test_names {

// The text with every character a test's name cannot hold made '_'.
inline std::string TestName(std::string_view text) {
    std::string name(text);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

} // namespace test_names
