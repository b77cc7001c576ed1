// The day a day search asks for (WM_SEARCH_DAY carries it; it selects no
// files).
#pragma once

struct SearchDate {
    int year = 0, month = 0, day = 0;
    bool valid = true;
};
