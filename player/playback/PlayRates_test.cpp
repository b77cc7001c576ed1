#include "playback/PlayRates.h"

#include "WString.h"
#include "FramePacing.h"

#include <gtest/gtest.h>

#include <cwchar>

#include <string>
#include <vector>

namespace {

// The label a command leaves (the previous one when it shows none).
std::wstring Label(const RateState& s, const RateResult& r, const std::wstring& before)
{
    switch (r.label) {
    case RateLabel::Forward: return ForwardRateText(s.rateExponent);
    case RateLabel::Reverse: return ReverseRateText(s.rateExponent);
    case RateLabel::Paused: return L"PAUSE";
    case RateLabel::Stopped: return L"STOP";
    case RateLabel::Unchanged: break;
    }
    return before;
}

RateState Playing()
{
    RateState s;
    s.playState = kPlaying;
    return s;
}

}  // namespace

TEST(PlayRates, LabelSequences)
{
    struct Case {
        const char* what;
        RateResult (*command)(RateState&);
        int presses;
        std::vector<std::wstring> labels;
    } cases[] = {
        // The speeds the steps play at, pictures 40 ms apart.
        {"faster x9", FasterCommand, 9,
         {L"1.3X", L"1.8X", L"3.1X", L"4X", L"8X", L"16X", L"32X", L"64X", L"64X"}},
        {"slower x9", SlowerCommand, 9,
         {L"1/2X", L"1/4X", L"1/6X", L"1/8X", L"1/10X", L"1/12X", L"1/14X", L"1/16X", L"1/16X"}},
        {"rewind x6", RewindCommand, 6, {L"-2X", L"-4X", L"-6X", L"-8X", L"-10X", L"-10X"}},
    };
    for (const Case& c : cases) {
        RateState s = Playing();
        std::wstring label = L"1X";
        for (int i = 0; i < c.presses; ++i) {
            RateResult r = c.command(s);
            label = Label(s, r, label);
            EXPECT_EQ(label, c.labels[size_t(i)]) << c.what << ", press " << i + 1;
        }
    }
}

// A recorder file's FASTER steps at 25 and 30 pictures a second: at 30 the
// third step shows each picture for 11 of its 33 ms, slower than the
// fourth's I-frames at a quarter of their spacing.
TEST(PlayRates, FasterLabelsAt25And30PicturesASecond)
{
    const wchar_t* at25[8] = {L"1.3X", L"1.8X", L"3.1X", L"4X", L"8X", L"16X", L"32X", L"64X"};
    const wchar_t* at30[8] = {L"1.3X", L"1.8X", L"3X", L"4X", L"8X", L"16X", L"32X", L"64X"};
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(ForwardRateText(r, 40, false), at25[r - 1]) << r;
        EXPECT_EQ(ForwardRateText(r, PictureMsOfName(L"100-01-083000-083100-02u000.h264"), false), at30[r - 1]) << r;
    }
}

TEST(PlayRates, TheLimitsChangeOnlyTheState)
{
    RateState s = Playing();
    for (int i = 0; i < 8; ++i)
        FasterCommand(s);
    RateResult r = FasterCommand(s);
    EXPECT_TRUE(r.steps.empty());
    EXPECT_EQ(s.rateExponent, 8);
    EXPECT_EQ(s.playState, kFast);

    s = Playing();
    for (int i = 0; i < 5; ++i)
        RewindCommand(s);
    s.playState = kPlaying;
    r = RewindCommand(s);
    EXPECT_TRUE(r.steps.empty());
    EXPECT_EQ(s.rateExponent, -5);
    EXPECT_EQ(s.playState, kSlowOrReverse);
}

TEST(PlayRates, FasterFromBackwardsResumesForwardsAtNormalSpeed)
{
    RateState s = Playing();
    RewindCommand(s);  // -2X
    ASSERT_EQ(s.reverse, 1);
    RateResult r = FasterCommand(s);
    const std::vector<EngineStep> want = {{EngineStep::Pause, 1, 0},
                                          {EngineStep::NewReports, 0, 0},
                                          {EngineStep::SetRate, 0, 0},
                                          {EngineStep::Pause, 0, 0}};
    EXPECT_EQ(r.steps, want);
    EXPECT_EQ(s.reverse, 0);
    EXPECT_EQ(s.paused, 0);
    EXPECT_EQ(Label(s, r, L""), L"1X");

    // From -4X one step goes to -2X, still backwards.
    s = Playing();
    RewindCommand(s);
    RewindCommand(s);
    r = FasterCommand(s);
    EXPECT_EQ(r.steps, (std::vector<EngineStep>{{EngineStep::SetRate, -1, 1}}));
    EXPECT_EQ(Label(s, r, L""), L"-2X");
}

TEST(PlayRates, SlowerFromBackwardsPlaysForwardsAtHalfSpeed)
{
    RateState s = Playing();
    RewindCommand(s);
    RateResult r = SlowerCommand(s);
    const std::vector<EngineStep> want = {{EngineStep::Pause, 1, 0},
                                          {EngineStep::NewReports, 0, 0},
                                          {EngineStep::SetRate, -1, 0},
                                          {EngineStep::Pause, 0, 0}};
    EXPECT_EQ(r.steps, want);
    EXPECT_EQ(s.reverse, 0);
    EXPECT_EQ(Label(s, r, L""), L"1/2X");
}

TEST(PlayRates, PauseAndPlay)
{
    RateState s = Playing();
    s.rateExponent = 2;
    RateResult r = PauseCommand(s);
    EXPECT_EQ(r.steps, (std::vector<EngineStep>{{EngineStep::Pause, 1, 0}}));
    EXPECT_EQ(r.label, RateLabel::Paused);
    EXPECT_EQ(s.playState, kPausedOrStepped);
    EXPECT_TRUE(PauseCommand(s).steps.empty());  // already paused

    // Play from a pause resumes at normal speed.
    s.resyncPosition = 0;
    r = PlayCommand(s);
    EXPECT_EQ(r.steps, (std::vector<EngineStep>{{EngineStep::SetRate, 0, 0}, {EngineStep::Pause, 0, 0}}));
    EXPECT_EQ(s.paused, 0);
    EXPECT_EQ(s.rateExponent, 0);
    EXPECT_EQ(s.playState, kPlaying);
    EXPECT_EQ(s.resyncPosition, 0);

    // Playing already: nothing.
    EXPECT_TRUE(PlayCommand(s).steps.empty());

    // From a fast or a backward rate: normal speed, and the position is
    // shown afresh.
    RewindCommand(s);
    r = PlayCommand(s);
    EXPECT_EQ(r.steps, (std::vector<EngineStep>{{EngineStep::Pause, 1, 0},
                                                {EngineStep::NewReports, 0, 0},
                                                {EngineStep::SetRate, 0, 0},
                                                {EngineStep::Pause, 0, 0}}));
    EXPECT_EQ(s.reverse, 0);
    EXPECT_EQ(s.resyncPosition, 1);
    EXPECT_EQ(Label(s, r, L""), L"1X");
}

// Every command that turns the direction, from play and from a pause:
// the engine turns while it is paused, with the reports' new number taken
// just before, so that no end can fall between the turn and the number;
// it then plays on. A command that keeps the direction takes no number.
TEST(PlayRates, ATurnIsMadeOnAPausedEngineWithTheNewReportNumberFirst)
{
    using Command = RateResult (*)(RateState&);
    struct Case {
        const char* what;
        std::vector<Command> before;
        Command command;
        int rate, reverse;
    } cases[] = {
        {"rewind", {}, RewindCommand, -1, 1},
        {"rewind after faster", {FasterCommand, FasterCommand}, RewindCommand, -1, 1},
        {"faster at -2X", {RewindCommand}, FasterCommand, 0, 0},
        {"slower backwards", {RewindCommand, RewindCommand}, SlowerCommand, -1, 0},
        {"play backwards", {RewindCommand, RewindCommand}, PlayCommand, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool pausedFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (pausedFirst ? ", paused" : ""));
            RateState s = Playing();
            for (Command before : c.before)
                before(s);
            if (pausedFirst)
                PauseCommand(s);
            const RateResult r = c.command(s);
            std::vector<EngineStep> want;
            if (!pausedFirst)
                want.push_back({EngineStep::Pause, 1, 0});
            want.push_back({EngineStep::NewReports, 0, 0});
            want.push_back({EngineStep::SetRate, c.rate, c.reverse});
            want.push_back({EngineStep::Pause, 0, 0});
            EXPECT_EQ(r.steps, want);
            EXPECT_EQ(s.paused, 0);
            EXPECT_EQ(s.reverse, c.reverse);
            EXPECT_EQ(s.rateExponent, c.rate);
        }
    }

    // The same direction, forwards and then backwards: no new number.
    RateState s = Playing();
    auto keepsTheNumber = [&](std::vector<Command> commands) {
        for (Command same : commands) {
            const RateResult r = same(s);
            for (const EngineStep& e : r.steps)
                EXPECT_NE(e.op, EngineStep::NewReports);
        }
    };
    keepsTheNumber({FasterCommand, SlowerCommand, SlowerCommand, PauseCommand, PlayCommand, FasterCommand});
    RewindCommand(s);
    keepsTheNumber({RewindCommand, FasterCommand, PauseCommand, RewindCommand});
    EXPECT_EQ(s.reverse, 1);
}

TEST(PlayRates, AFasterOrSlowerPressResumesFromAPause)
{
    RateState s = Playing();
    PauseCommand(s);
    RateResult r = FasterCommand(s);
    EXPECT_EQ(r.steps, (std::vector<EngineStep>{{EngineStep::Pause, 0, 0}, {EngineStep::SetRate, 1, 0}}));
    EXPECT_EQ(s.paused, 0);
}

// The label tells the speed the engine's pacing gives: the picture
// interval over the interval the engine shows each picture for (I-frames
// a second apart in I-frame play), within 5 %, at every step the buttons
// reach and every picture rate a file name can tell (1 to 35 a second);
// and the steps stay in order: each faster one faster. Only a camera
// file's fastest step, as fast as the pictures decode, shows the same
// label as the one before (counted as 1 ms a picture).
TEST(PlayRates, TheLabelsAreTheSpeedsOfTheEnginesPacing)
{
    for (bool camera : {false, true}) {
        for (int fps = 1; fps <= 35; ++fps) {
            const int pictureMs = (1000 + fps / 2) / fps;
            double slower = 0;
            for (int r = -8; r <= 8; ++r) {
                const bool iframes = !camera && r >= 4;
                const uint32_t base = iframes ? 1000u : uint32_t(pictureMs);
                const uint32_t shown = ForwardIntervalMs(base, r, camera);
                const double engine = double(base) / double(shown ? shown : 1);
                const double speed = PlaySpeed(r, 0, pictureMs, camera);
                const std::string at = std::to_string(r) + " camera " + std::to_string(camera) + " at " +
                                       std::to_string(fps) + "/s";
                EXPECT_NEAR(speed, engine, engine * 0.05) << at;
                if (camera && r == 8)
                    EXPECT_GE(speed, slower) << at;
                else
                    EXPECT_GT(speed, slower) << at;
                slower = speed;
                // The label, read back, within 5 % of it.
                const std::wstring text = ForwardRateText(r, pictureMs, camera);
                double n = 0, d = 1;
                if (swscanf(text.c_str(), L"1/%lfX", &d) == 1)
                    n = 1;
                else
                    swscanf(text.c_str(), L"%lfX", &n);
                EXPECT_NEAR(n / d, engine, engine * 0.05) << CString(text).ToAnsi() << " " << at;
            }
        }
    }
    double faster = 0;
    for (int r = -1; r >= -5; --r) {
        const double engine = 1000.0 / double(ReverseIntervalMs(1000, r));
        EXPECT_NEAR(-PlaySpeed(r, 1), engine, engine * 0.05) << r;
        EXPECT_GT(-PlaySpeed(r, 1), faster);
        faster = -PlaySpeed(r, 1);
        EXPECT_EQ(ReverseRateText(r), L"-" + std::to_wstring(int(engine + 0.5)) + L"X");
    }
}
