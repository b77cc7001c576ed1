/*
 * Turns the panel's rate commands into edits of RateState plus a list of EngineSteps to run in
 * order. Turn makes every change of direction, while Unpause resumes before a step that keeps the
 * direction. PlaySpeed derives a label's speed from FramePacing's intervals, and SpeedText formats
 * it. PictureMsOfName reads the picture interval from a file name.
 */
#include "playback/PlayRates.h"

#include "FramePacing.h"
#include "PlayDecisions.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace {

// A press past these bounds gives no steps and leaves the label unchanged, but still sets
// playState.
const int kFastest = 8;
const int kSlowest = -8;
const int kFastestBack = -5;

void Unpause(RateState& s, RateResult& r)
{
    if (s.paused) {
        s.paused = 0;
        r.steps.push_back({EngineStep::Pause, 0, 0});
    }
}

void SetRate(RateState& s, RateResult& r)
{
    r.steps.push_back({EngineStep::SetRate, s.rateExponent, s.reverse});
}

// The engine turns to `reverse` at `rate` while it is paused, and plays on
// (EngineStep tells why).
void Turn(RateState& s, RateResult& r, int rate, int reverse)
{
    // Already paused, the turn skips the first pause and gives three steps instead of four. paused
    // ends cleared either way.
    if (!s.paused)
        r.steps.push_back({EngineStep::Pause, 1, 0});
    r.steps.push_back({EngineStep::NewReports, 0, 0});
    s.rateExponent = rate;
    s.reverse = reverse;
    SetRate(s, r);
    r.steps.push_back({EngineStep::Pause, 0, 0});
    s.paused = 0;
}

}  // namespace

RateResult PlayCommand(RateState& s)
{
    RateResult r;
    if (s.playState == kPlaying)
        return r;
    // Only a resume from a pause keeps resyncPosition; every other start shows the position
    // afresh.
    const bool resumes = s.playState == kPausedOrStepped;
    if (s.reverse) {
        Turn(s, r, 0, 0);
    } else {
        s.rateExponent = 0;
        SetRate(s, r);
        if (resumes) {
            r.steps.push_back({EngineStep::Pause, 0, 0});
            s.paused = 0;
        }
    }
    if (!resumes)
        s.resyncPosition = 1;
    s.playState = kPlaying;
    r.label = RateLabel::Forward;
    return r;
}

RateResult PauseCommand(RateState& s)
{
    RateResult r;
    // A second pause gives no steps and leaves playState as it was.
    if (s.paused)
        return r;
    r.steps.push_back({EngineStep::Pause, 1, 0});
    s.paused = 1;
    s.playState = kPausedOrStepped;
    r.label = RateLabel::Paused;
    return r;
}

RateResult FasterCommand(RateState& s)
{
    RateResult r;
    // At -1 (-2X backwards) one more step would reach 0, so it turns to forward normal speed
    // instead.
    if (s.reverse && s.rateExponent + 1 == 0) {
        // Back at normal speed: on forwards.
        Turn(s, r, 0, 0);
        r.label = RateLabel::Forward;
    } else {
        Unpause(s, r);
        if (s.reverse) {
            s.rateExponent += 1;
            SetRate(s, r);
            r.label = RateLabel::Reverse;
        } else if (s.rateExponent < kFastest) {
            s.rateExponent += 1;
            SetRate(s, r);
            r.label = RateLabel::Forward;
        }
    }
    // Set on every path, including backward steps and the bound.
    s.playState = kFast;
    return r;
}

RateResult SlowerCommand(RateState& s)
{
    RateResult r;
    if (s.reverse) {
        // On forwards at the first slow step.
        Turn(s, r, -1, 0);
        r.label = RateLabel::Forward;
    } else {
        Unpause(s, r);
        if (s.rateExponent > kSlowest) {
            s.rateExponent -= 1;
            SetRate(s, r);
            r.label = RateLabel::Forward;
        }
    }
    s.playState = kSlowOrReverse;
    return r;
}

RateResult RewindCommand(RateState& s)
{
    RateResult r;
    if (!s.reverse) {
        Turn(s, r, -1, 1);
        r.label = RateLabel::Reverse;
    } else {
        Unpause(s, r);
        if (s.rateExponent > kFastestBack) {
            s.rateExponent -= 1;
            SetRate(s, r);
            r.label = RateLabel::Reverse;
        }
    }
    s.playState = kSlowOrReverse;
    return r;
}

double PlaySpeed(int rateExponent, int reverse, int pictureMs, bool cameraFile)
{
    // The engine's own intervals. I-frames (backwards, and fast forward on
    // a recorder file) are taken far apart, 4.8 s, which every step divides
    // into whole milliseconds: the label tells the factor their spacing is
    // divided by.
    const uint32_t farApart = 4800;
    // Backwards the base is always 4800 ms, so pictureMs and cameraFile play no part.
    if (reverse)
        return -double(farApart) / double(ReverseIntervalMs(farApart, rateExponent));
    const bool iframes = !cameraFile && rateExponent >= kIFrameOnlyRate;
    const uint32_t base = iframes ? farApart : uint32_t(pictureMs > 0 ? pictureMs : kPictureMs);
    const uint32_t shown = ForwardIntervalMs(base, rateExponent, cameraFile);
    // A picture shown as fast as the decoder goes counts as 1 ms.
    return double(base) / double(shown > 0 ? shown : 1);
}

std::wstring SpeedText(double speed)
{
    wchar_t text[24];
    const wchar_t* sign = speed < 0 ? L"-" : L"";
    const double s = speed < 0 ? -speed : speed;
    // Below 1 the speed shows as a fraction, so 0.5 gives 1/2X. A speed a hair under 1 falls
    // through to show as 1X.
    if (s < 0.999) {
        std::swprintf(text, 24, L"%ls1/%dX", sign, int(1.0 / s + 0.5));
    } else {
        const double whole = double(int(s + 0.5));
        // At 10 or above, or within 0.05 of a whole number, no decimal is shown: 9.97 gives 10X,
        // and 1.33 gives 1.3X.
        if (s >= 10 || (s - whole < 0.05 && whole - s < 0.05))
            std::swprintf(text, 24, L"%ls%dX", sign, int(whole));
        else
            std::swprintf(text, 24, L"%ls%.1fX", sign, s);
    }
    return text;
}

int PictureMsOfName(const wchar_t* name)
{
    if (!name || std::wcslen(name) < 24)
        return kPictureMs;
    // Digits count from '0' and letters from 'a' as 10. So 'p' gives 25 and (1000 + 12) / 25 = 40
    // ms, rounded to the nearest millisecond.
    const wchar_t c = name[23];
    const int fps = c < L'A' ? int(c) - int(L'0') : int(std::towlower(c)) - 87;
    // A value outside 1..120, such as '0', falls back to kPictureMs.
    return fps >= 1 && fps <= 120 ? (1000 + fps / 2) / fps : kPictureMs;
}

std::wstring ForwardRateText(int rateExponent, int pictureMs, bool cameraFile)
{
    return SpeedText(PlaySpeed(rateExponent, 0, pictureMs, cameraFile));
}

std::wstring ReverseRateText(int rateExponent)
{
    return SpeedText(PlaySpeed(rateExponent, 1));
}
