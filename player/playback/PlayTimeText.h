// The control's clock: the time label shows the play time as "mm:ss",
// followed by the group's total, while no information frame tells the time.
#pragma once

#include <string>

// "mm:ss" of a play time in milliseconds (a negative time shows 00:00).
std::wstring PlayTimeText(int ms);
