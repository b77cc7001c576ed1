// What the playback control knows of the group it plays: the record chosen
// and the one to go back to, each channel slot's file and whether it plays,
// the engine handle, the rate, the group's times and its total. The
// control (CDlgPlayBkCtrl) holds this state privately and is its only
// writer; the list, the page and the panes read it through State(). Test
// fixtures that stand in for the engine reach it through PlaybackStateSeam
// (testing/PlaybackStateSeam.h). The decisions over it
// are plain functions (GroupOpening.h, PlaybackSteps.h, PlayRates.h).
//
// The rate state (paused, rateExponent, reverse, playState,
// resyncPosition) is the base: the rate commands change it in place.
#pragma once

#include "playback/PlayRates.h"
#include "playback/PlaybackGroup.h"
#include "recordings/FileRecord.h"
#include "Ostrivel.h"

#include <windows.h>

#include <string>
#include <vector>

struct PlaybackState : RateState {
    static const int kSlots = kChannelSlots;

    PlaybackState()
    {
        for (int& i : channelIndex)
            i = -1;
    }

    int currentIndex = 0;       // the record to open, in the list's shown records
    int channelNumber[kSlots] = {};
    int groupStart[3] = {};     // hour, minute, second
    int groupEnd[3] = {};
    std::wstring channelPath[kSlots];
    int channelIndex[kSlots];   // -1: none
    int channelFound[kSlots] = {};  // 1: the slot's file is open or about to be
    int highlightRows = 0;
    void* decoder = nullptr;    // the engine handle; null: nothing open
    int restoreIndex = 0;       // 1: the next open takes savedIndex
    int savedIndex = 0;
    FileInfo fileInfo = {};
    // The group as it plays: each slot's place on the group's time, the
    // slots that ended, the one that leads, the slider's span.
    PlaybackGroup group;
    // The recording's picture interval (from its name) and whether it is a
    // camera's file: what the rate label's speeds are worked out for.
    int pictureMs = kPictureMs;
    bool cameraFile = false;
    // The times of each slot's own recording (hour, minute, second), for
    // the pane's cut to AVI.
    int slotStart[kSlots][3] = {};
    int slotEnd[kSlots][3] = {};
    // " / MM:SS": the group's length, after the time label's play time.
    std::string totalTimeText = " / 00:00";
};
