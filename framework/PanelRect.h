// A window's place in its parent's client area, as the layouts compute it.
#pragma once

struct PanelRect {
    int x, y, w, h;
};
