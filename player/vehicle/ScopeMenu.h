// CScopeMenu: the 17-pixel legend bar under the strip charts: two buttons
// that switch between the speed chart and the acceleration chart (the
// scope panel, through its callbacks), and the legends of the curves shown.
#pragma once

#include "Dialog.h"
#include "Gdi.h"
#include "ImageButton.h"
#include "resource.h"

#include <functional>

// What the legend bar asks of the charts above it, set by its owner; one
// that is not set does nothing.
struct ScopeMenuCallbacks {
    // The legend's texts changed language: the speed chart follows the
    // unit they name.
    std::function<void()> speedUnitChanged;
    std::function<void()> showSpeedChart;
    std::function<void()> showAccelerationChart;
};

class CScopeMenu : public CDialog {
    DECLARE_MESSAGE_TABLE()

public:
    CScopeMenu();
    ~CScopeMenu() override;

    // 456 speed, 457 acceleration, 458-460 spare (hidden).
    CImageButton buttons[5];
    CBrush brush;
    int speedShown = 1;  // the speed chart is the one shown
    ScopeMenuCallbacks callbacks;

    void UpdateTexts();
    // Button 456 gets a while the speed chart is shown, else b; button 457
    // c while the speed chart is shown, else d.
    void SetButtonImages(int a, int b, int c, int d);
    // The two buttons in the current language.
    void LoadLanguageImages();
    void LayoutButtons();
    void OnShowSpeed();
    void OnShowAcceleration();

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void OnSize(Message& m);
    void OnCtlColor(Message& m);
};
