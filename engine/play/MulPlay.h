// The decoder handle: up to four channels of one recording group, one of
// them the sync channel (master) whose timestamps the others follow.
#pragma once

#include "ChannelTable.h"
#include "MutexLock.h"
#include "Ostrivel.h"
#include "PlayerOwner.h"

class CPlayer;

// The handle's lock guards the table and the player slots: play threads
// reporting an end or passing the master's time read and change them while
// the caller's thread opens, closes and sets the sync channel. It is never
// held while a play thread is stopped: players are taken out of their slot
// first and stopped outside it. Under it the handle takes one player's
// sync lock or information callback lock at a time; a callback, called
// with the latter held, must not call into the handle.
class CMulPlay : public PlayerOwner {
public:
    CMulPlay();
    ~CMulPlay() override;

    // 1: the file cannot be opened here or the channel is outside 0-3.
    int OpenChannel(const char* path, HWND window, int channel);
    int CloseChannel(int channel);
    int OpenCount();
    int SyncChannel();
    // 1 when the channel has no open file.
    int SetSyncChannel(int channel);
    bool HasChannel(int channel);

    int GetFileInfo(FileInfo* info);
    static int GetFileParam(FileInfo* info, const char* path);
    // 1 for a channel without a file or a play thread that did not start.
    int Play(int channel);
    int Stop(int channel);
    int Pause(int on);
    int StepAll();
    int SetRate(int rate, int reverse);
    int GetPlayTime(int* ms);
    int SeekAll(int ms);
    int SetInfoCallback(void* user, InfoFrameCallBackProc callback);
    int SetEndCallback(void* user, EndCallBackProc callback);
    int SoundOnChannel(int channel);
    int StopSound();
    int SetVolume(int volume);
    int CaptureBmp(int channel, const char* path, CaptureFrameInfo* info);
    int ShowOsd(const char* text, int corner);
    // The timestamp of the channel's last decoded picture; 0 for a channel
    // without a file. Only the sync channel's is exported (as the play
    // time); the benchmarks compare every channel's against it.
    uint64_t ChannelTimestamp(int channel);

    // PlayerOwner, from the play threads.
    void PassTime(uint64_t timestamp) override;
    void ChannelEnded(int channel) override;

private:
    // The player in the slot, or null. Players are created and deleted only
    // on the caller's thread, so the pointer stays good for its calls.
    CPlayer* At(int channel);
    void Slave(bool allOpen);
    // Under the handle lock, after every change of the table: marks the
    // information source's player and clears every other's mark, the old
    // source's first, so that no two channels deliver at once.
    void MarkInfoSource();

    CMutexLock lock_;   // guards table_ and players_
    ChannelTable table_;
    CPlayer* players_[kChannelCount] = {};
};
