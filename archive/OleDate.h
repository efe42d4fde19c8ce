#pragma once

// Date-times as OLE Automation dates: days since 30 December 1899 00:00, the fraction being the time of day.

namespace stowbox {

struct OleDate {
    double Days = 0.0;
    friend bool operator==(const OleDate&, const OleDate&) = default;
};

}  // namespace stowbox
