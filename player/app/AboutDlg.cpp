/*
 * Centres CDlgAbout on the main window's client area and puts its OK button in the box's lower
 * right corner; a 1000 x 700 client area puts the box at (380, 287).
 */
#include "app/AboutDlg.h"

extern HWND g_hMainWnd;

POINT AboutBoxOrigin(int mainWidth, int mainHeight)
{
    return POINT{mainWidth / 2 - CDlgAbout::kWidth / 2, mainHeight / 2 - CDlgAbout::kHeight / 2};
}

RECT AboutOkButtonRect(int width, int height)
{
    // The OK button is 72 x 20 and sits 3 pixels in from the right and bottom edges.
    return RECT{width - 75, height - 23, width - 75 + 72, height - 23 + 20};
}

BOOL CDlgAbout::OnInitDialog()
{
    // The template's layout is replaced: no base handling.
    RECT main = {};
    if (g_hMainWnd)
        ::GetClientRect(g_hMainWnd, &main);
    const POINT at = AboutBoxOrigin(main.right, main.bottom);
    MoveWindow(at.x, at.y, kWidth, kHeight);
    const RECT client = GetClientRect();
    const RECT ok = AboutOkButtonRect(client.right, client.bottom);
    ::MoveWindow(GetDlgItem(IDOK), ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top, TRUE);
    return FALSE;
}
