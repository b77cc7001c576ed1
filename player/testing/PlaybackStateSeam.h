// The one way a test fixture standing in for the engine sets the playback
// control's state (an engine handle, the slots that play, the play state)
// without opening a group. Tests choose records through ChooseRecord and
// read the state through State().
#pragma once

#include "playback/DlgPlayBkCtrl.h"

struct PlaybackStateSeam {
    static PlaybackState& Of(CDlgPlayBkCtrl& control) { return control; }
};
