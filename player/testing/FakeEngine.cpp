/*
 * Stands in for the engine's function table by recording every call into one shared State that
 * Fake() returns. Each entry point logs a Call with its name, up to two integers and a path, then
 * answers from that state or runs a hook a test put there. A test calls Reset first, hands Table()
 * to the code under test, and afterwards reads the log through Count, Last and OpenedPaths. The
 * callbacks the code registers are kept in State, so ReportEnd and ReportInfoFrame can call them
 * later as the engine's threads would.
 */
#include "testing/FakeEngine.h"

#include <cstdio>

#include <vector>

namespace fake_engine {
namespace {

// Only its address is used, as the one handle CreateDecoder hands out; its value is never read.
char g_handle;

// A null path leaves Call::path empty, because building a std::string from a null pointer is
// undefined.
void Log(const char* name, int a = 0, int b = 0, const char* path = nullptr)
{
    Call c;
    c.name = name;
    c.a = a;
    c.b = b;
    if (path)
        c.path = path;
    Fake().calls.push_back(c);
}

int WINAPI CreateDecoder(void** h)
{
    Log("CreateDecoder");
    *h = Fake().giveNoHandle ? nullptr : &g_handle;
    // With giveNoHandle the call still returns 0 but leaves *h null, so `open` stays false.
    Fake().open = *h != nullptr;
    return 0;
}
int WINAPI EraseDecoder(void*)
{
    Log("EraseDecoder");
    Fake().open = false;
    return 0;
}
int WINAPI OpenFile(const char* path, HWND window, int channel, void* h)
{
    Log("OpenFile", channel, 0, path);
    // The window is recorded before the null-handle check, so drawnInto is filled even when no
    // handle was given.
    Fake().drawnInto[channel] = window;
    if (!h)
        return 0;  // as the engine answers a null handle
    // A nonzero answer only for paths a test listed in failingPaths.
    return Fake().failingPaths.count(path) ? 1 : 0;
}
int WINAPI CloseFile(void*, int channel)
{
    Log("CloseFile", channel);
    return 0;
}
int WINAPI GetFileInfo(void*, FileInfo* info)
{
    Log("GetFileInfo");
    *info = FileInfo{};
    info->durationMs = Fake().durationMs;
    return 0;
}
int WINAPI Play(void*, int channel)
{
    Log("Play", channel);
    return 0;
}
int WINAPI Stop(void*, int channel)
{
    Log("Stop", channel);
    // The hook runs after the call is logged, so a hook that inspects `calls` already sees this
    // Stop.
    if (Fake().onStop)
        Fake().onStop(channel);
    return 0;
}
int WINAPI Pause(void*, int pause)
{
    Log("Pause", pause);
    if (Fake().onPause)
        Fake().onPause(pause);
    return 0;
}
int WINAPI PlayOneByOne(void*)
{
    Log("PlayOneByOne");
    return 0;
}
int WINAPI SetPlayRate(void*, int rate, int reverse)
{
    Log("SetPlayRate", rate, reverse);
    if (Fake().onSetPlayRate)
        Fake().onSetPlayRate(rate, reverse);
    return 0;
}
int WINAPI GetPlayTime(void*, int* ms)
{
    Log("GetPlayTime");
    *ms = Fake().playTimeMs;
    return 0;
}
int WINAPI SetPlayTime(void*, int ms)
{
    Log("SetPlayTime", ms);
    return 0;
}
int WINAPI SetInfoFrameCallBack(void*, void* user, InfoFrameCallBackProc cb)
{
    Log("SetInfoFrameCallBack");
    Fake().infoCallback = cb;
    Fake().infoUser = user;
    return 0;
}
int WINAPI SetEndCallBack(void*, void* user, EndCallBackProc cb)
{
    Log("SetEndCallBack");
    Fake().endCallback = cb;
    Fake().endUser = user;
    return 0;
}
int WINAPI PlaySound(void*, int channel)
{
    Log("PlaySound", channel);
    return 0;
}
int WINAPI SetVolume(void*, int volume)
{
    Log("SetVolume", volume);
    return 0;
}
int WINAPI CaptureBMP(void*, int channel, const char* path, CaptureFrameInfo*)
{
    Log("CaptureBMP", channel, 0, path);
    // As the engine: 0 whether or not it had a picture to write.
    if (path && Fake().capturingChannels.count(channel))
        if (FILE* f = std::fopen(path, "wb")) {
            std::fputs("BM", f);
            std::fclose(f);
        }
    return 0;
}
int WINAPI GetSynChannel(void*)
{
    Log("GetSynChannel");
    // -100 means no override, so the answer is the channel last given to SetSynChannel, or 0 after
    // Reset.
    return Fake().syncOverride != -100 ? Fake().syncOverride : Fake().syncChannel;
}
int WINAPI SetSynChannel(void*, int channel)
{
    Log("SetSynChannel", channel);
    Fake().syncChannel = channel;
    return 0;
}

}  // namespace

State& Fake()
{
    // A function-local static, so every entry point and every test in the process share one state;
    // Reset clears the log, hooks and callbacks by assigning a fresh State.
    static State state;
    return state;
}

void Reset()
{
    Fake() = State();
}

const EngineApi& Table()
{
    // Aggregate initialisation is positional, so this order has to match the order of EngineApi's
    // members.
    static const EngineApi api = {
        CreateDecoder, EraseDecoder, OpenFile,     CloseFile,   GetFileInfo,          Play,           Stop,
        Pause,         PlayOneByOne, SetPlayRate,  GetPlayTime, SetPlayTime,          SetInfoFrameCallBack,
        SetEndCallBack, PlaySound,   SetVolume,    CaptureBMP,  GetSynChannel,        SetSynChannel,
    };
    return api;
}

int Count(const std::string& name)
{
    int n = 0;
    // The comparison adds 1 for each matching call.
    for (const Call& c : Fake().calls)
        n += c.name == name;
    return n;
}

Call Last(const std::string& name)
{
    // Searching from the end finds the latest call; with no match the result is a default Call
    // whose name is empty.
    for (auto it = Fake().calls.rbegin(); it != Fake().calls.rend(); ++it)
        if (it->name == name)
            return *it;
    return Call();
}

std::vector<std::string> OpenedPaths()
{
    std::vector<std::string> paths;
    for (const Call& c : Fake().calls)
        if (c.name == "OpenFile")
            paths.push_back(c.path);
    return paths;
}

void ReportEnd(int channel)
{
    // Does nothing when no end callback has been registered.
    if (Fake().endCallback)
        Fake().endCallback(channel, Fake().endUser);
}

void ReportInfoFrame()
{
    // A frame of 48 bytes, each set to 1, passed with its length to the registered callback.
    std::vector<uint8_t> frame(48, 1);
    if (Fake().infoCallback)
        Fake().infoCallback(frame.data(), 48, 0, 0, Fake().infoUser);
}

}  // namespace fake_engine
