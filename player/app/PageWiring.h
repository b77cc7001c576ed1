// The playback page's ties to the rest of the main dialog, made in one
// place: what the page and its panes ask of the window around them.
#pragma once

class CTORQUELIANDlg;

// Fills the playback page's and its panes' callbacks with the main
// dialog's panels. Called before the page's window is created.
void WirePage(CTORQUELIANDlg& dlg);
