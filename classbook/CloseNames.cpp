#include "classbook/CloseNames.h"

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace classbook {
namespace {

// One edit apart: a letter changed, left out or added, or two neighbours swapped. Linear: the names are walked
// together to the first difference, and the rests compared once for each kind of edit.
bool OneEditApart(std::string_view left, std::string_view right) {
    if (left.size() > right.size()) std::swap(left, right);
    if (right.size() - left.size() > 1) return false;
    std::size_t same = 0;
    while (same < left.size() && left[same] == right[same]) ++same;
    if (same == left.size()) return right.size() == left.size() + 1;
    if (left.size() < right.size()) return left.substr(same) == right.substr(same + 1);
    if (left.substr(same + 1) == right.substr(same + 1)) return true;
    return same + 1 < left.size() && left[same] == right[same + 1] && left[same + 1] == right[same] &&
           left.substr(same + 2) == right.substr(same + 2);
}

bool IsLetter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// The same letters in the same order, whatever stands between them. Walked in place: an import compares every new
// name with every cadet's.
bool SameLetters(std::string_view left, std::string_view right) {
    std::size_t l = 0;
    std::size_t r = 0;
    for (;;) {
        while (l < left.size() && !IsLetter(left[l])) ++l;
        while (r < right.size() && !IsLetter(right[r])) ++r;
        if (l == left.size() || r == right.size()) return l == left.size() && r == right.size();
        if (left[l++] != right[r++]) return false;
    }
}

std::string_view FirstPart(std::string_view name) {
    return name.substr(0, name.find_first_of(" -"));
}

std::vector<std::string_view> Parts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i)
        if (i == name.size() || name[i] == ' ' || name[i] == '-') {
            if (i > start) parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// The longer name is the shorter with one surname part more: the same first name, the other parts in order.
bool OnePartMore(std::string_view left, std::string_view right) {
    if (FirstPart(left) != FirstPart(right)) return false;
    std::vector<std::string_view> shorter = Parts(left);
    std::vector<std::string_view> longer = Parts(right);
    if (shorter.size() > longer.size()) std::swap(shorter, longer);
    if (shorter.size() < 2 || longer.size() != shorter.size() + 1 || shorter.front() != longer.front()) return false;
    std::size_t matched = 0;
    for (const std::string_view part : longer)
        if (matched < shorter.size() && part == shorter[matched]) ++matched;
    return matched == shorter.size();
}

}  // namespace

bool NamesClose(std::string_view left, std::string_view right) {
    if (left == right) return false;
    return OneEditApart(left, right) || SameLetters(left, right) || OnePartMore(left, right);
}

}  // namespace classbook
