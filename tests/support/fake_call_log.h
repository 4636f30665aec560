// The call record every fake service keeps: one line per call, the method's name with its
// arguments, e.g. "ScrollProgramToLine(5)". A test compares the lines it expects.
#pragma once

#include <QString>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/short_string.h"

namespace tamrie::test {

class TFakeCallLog {
public:
    std::vector<std::string> calls;

    template <class... Args>
    void record(const char *name, const Args &...args)
    {
        std::ostringstream line;
        line << name << '(';
        if constexpr (sizeof...(Args) > 0) {
            const char *separator = "";
            ((line << separator << text(args), separator = ", "), ...);
        }
        line << ')';
        calls.push_back(line.str());
    }
    // How many calls of that method were recorded.
    int count(const std::string &name) const
    {
        int n = 0;
        for (const std::string &c : calls)
            if (c.compare(0, name.size() + 1, name + "(") == 0)
                ++n;
        return n;
    }
    void clear() { calls.clear(); }

private:
    template <class T>
    static std::string text(const T &value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "true" : "false";
        else if constexpr (std::is_same_v<T, ShortString>)
            return "\"" + std::string(value.view()) + "\"";
        else if constexpr (std::is_same_v<T, QString>)
            return "\"" + value.toStdString() + "\"";
        else if constexpr (std::is_enum_v<T>)
            return std::to_string(static_cast<long long>(value));
        else if constexpr (std::is_convertible_v<T, std::string>)
            return "\"" + std::string(value) + "\"";
        else {
            std::ostringstream s;
            s << +value;
            return s.str();
        }
    }
};

} // namespace tamrie::test
