// Where the main dialog's panels are joined: each panel's callbacks are
// filled with calls to the panel (or the main dialog) that answers them.
// This is the one place outside the main dialog that knows two panels.
#pragma once

class CTORQUELIANDlg;
class CDlgPlayBkCtrl;
class CDlgFileList;
class VehicleDisplay;

// Fills the callbacks of the recording list, the search panel, the GPS
// panel, the map pane, the playback page with its panes and the playback
// control, and points the vehicle display at the panels it draws. Called
// before the panels are created.
void WirePanels(CTORQUELIANDlg& dlg);

// The parts of WirePanels that join the playback control to the recording
// list and to the vehicle display (also for the tests that build a page
// beside a list of their own).
void WireControlToList(CDlgPlayBkCtrl& control, CDlgFileList& list);
void WireControlToVehicle(CDlgPlayBkCtrl& control, VehicleDisplay& vehicle);
