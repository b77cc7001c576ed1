/*
 * Renders the map into a GDI device context in two layers. PaintBase fills the paper, grid lines
 * and tracks, and PaintTrackTail later extends one track in place. PaintOverlays then draws grid
 * labels, flags, vehicles, north arrow and scale bar over it. Plane points reach pixels through
 * MapView, and each symbol is repeated at every copy of the world the view shows, via
 * SymbolPixels. The painter owns its fonts, a measuring memory DC and a one-pixel white bitmap.
 * The runs_ buffer is refilled before each PaintTrack call, which draws only what it holds; the
 * Bounds and HotSpot methods reuse the drawing geometry to give rectangles without painting.
 */
#include "MapPainter.h"

#include "Graticule.h"
#include "MapSymbols.h"
#include "ScaleBar.h"

#include <math.h>

namespace geodraw {

namespace {

// Symbols further out than this are not drawn (and never reach GDI's
// coordinate limits).
const double kSymbolMargin = 200;
// Pixels beyond the window within which track runs are kept and world copies are counted for
// tracks.
const double kTrackMargin = 8;
const DWORD kTrackPiece = 8;  // segments drawn by one Polyline call

// A negative height asks GDI for a character (em) height of `pixels` rather than a cell height;
// glyphs are drawn without antialiasing.
HFONT MakeFont(int pixels, int weight) {
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

// The pixel of a plane point, when it is near enough to the window.
bool SymbolPixel(const MapView& view, WorldPoint p, POINT* pixel) {
    ScreenPoint s = view.ToScreen(p);
    // A pixel up to kSymbolMargin outside the window still counts, so a flag or label reaching in
    // from just outside is drawn; further out it returns false and leaves *pixel untouched.
    if (s.x < -kSymbolMargin || s.y < -kSymbolMargin || s.x > view.Width() + kSymbolMargin ||
        s.y > view.Height() + kSymbolMargin)
        return false;
    *pixel = POINT{LONG(floor(s.x)), LONG(floor(s.y))};
    return true;
}

// The pixels of a plane point at every copy of the world near enough to
// the window, west to east.
std::vector<POINT> SymbolPixels(const MapView& view, WorldPoint p) {
    std::vector<POINT> pixels;
    POINT pixel;
    // A zero-width range [p.x, p.x] gives the shifts west to east; SymbolPixel also checks y, so a
    // point far above or below the window gives an empty list.
    for (double shift : view.CopiesShowing(p.x, p.x, kSymbolMargin))
        if (SymbolPixel(view, WorldPoint{p.x + shift, p.y}, &pixel)) pixels.push_back(pixel);
    return pixels;
}

void Union(RECT* into, const RECT& r) {
    // An empty accumulator is replaced outright, so the zero rectangle that callers start from
    // never stretches the result toward the origin.
    if (IsRectEmpty(into))
        *into = r;
    else
        UnionRect(into, into, &r);
}

// GDI objects selected for one drawing step and put back after it.
class Selected {
public:
    // Keeps the object SelectObject displaced and puts it back before any delete, since a GDI
    // object should not be deleted while still selected; pass owned = false for the painter's own
    // fonts and for stock objects.
    Selected(HDC dc, HGDIOBJ object, bool owned = true) : dc_(dc), object_(object), owned_(owned) {
        old_ = SelectObject(dc, object);
    }
    ~Selected() {
        SelectObject(dc_, old_);
        if (owned_) DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_;
    bool owned_;
};

HPEN SolidPen(COLORREF colour, int width = 1) {
    return CreatePen(PS_SOLID, width, colour);
}

// ExtCreatePen with PS_GEOMETRIC is needed for a pen wider than one pixel with chosen caps and
// joins; the round ends let PaintTrack's separate pieces meet without gaps.
HPEN RoundPen(COLORREF colour, int width) {
    LOGBRUSH brush = {BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, DWORD(width), &brush, 0,
                        nullptr);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    SetBkColor(dc, colour);
    // ExtTextOut with ETO_OPAQUE and no characters paints just the rectangle in the background
    // colour; the DC's background colour stays changed afterwards.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// Text with a one-pixel light halo, legible over lines of any colour.
void HaloText(HDC dc, int x, int y, const std::wstring& text, COLORREF colour) {
    // Nine TextOutW calls: eight in kHalo at each one-pixel offset, then one in `colour` on top.
    // This relies on TRANSPARENT background mode so the copies do not blank each other, and it
    // leaves the text colour set to `colour`.
    int n = int(text.size());
    SetTextColor(dc, palette::kHalo);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx || dy) TextOutW(dc, x + dx, y + dy, text.c_str(), n);
    SetTextColor(dc, colour);
    TextOutW(dc, x, y, text.c_str(), n);
}

}  // namespace

MapPainter::MapPainter()
    : measure_(CreateCompatibleDC(nullptr)),
      labelFont_(MakeFont(12, FW_NORMAL)),
      speedFont_(MakeFont(12, FW_BOLD)),
      northFont_(MakeFont(14, FW_BOLD)) {
    // The bitmap is made compatible with the screen, not with measure_, because a new memory DC
    // holds a monochrome 1x1 bitmap and a bitmap compatible with it would be monochrome too.
    HDC screen = GetDC(nullptr);
    white_ = CreateCompatibleBitmap(screen, 1, 1);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(measure_, white_);
    SetPixelV(measure_, 0, 0, RGB(255, 255, 255));
    // white_ is deselected again so TextSize and PaintScaleBar can each select what they need into
    // measure_.
    SelectObject(measure_, old);
}

MapPainter::~MapPainter() {
    DeleteDC(measure_);
    DeleteObject(labelFont_);
    DeleteObject(speedFont_);
    DeleteObject(northFont_);
    DeleteObject(white_);
}

// Measures on the private measure_ DC so the target DC's selections are untouched, and gives 0x0
// if measuring fails. Its non-const use of measure_ is why VehicleBounds and VehicleBoundsAt are
// not const.
SIZE MapPainter::TextSize(HFONT font, const std::wstring& text) {
    SIZE size = {0, 0};
    HGDIOBJ old = SelectObject(measure_, font);
    GetTextExtentPoint32W(measure_, text.c_str(), int(text.size()), &size);
    SelectObject(measure_, old);
    return size;
}

void MapPainter::PaintBase(HDC dc, const MapView& view, MapScene& scene) {
    RECT all = {0, 0, view.Width(), view.Height()};
    // The world repeats east and west: only north and south of it is there
    // anything beyond it.
    ScreenPoint north = view.ToScreen(WorldPoint{0, kWorldHalf});
    ScreenPoint south = view.ToScreen(WorldPoint{0, -kWorldHalf});
    // Rows are clamped to one pixel past the window so GDI gets small coordinates when zoomed in;
    // x covers the window plus a pixel each side because the world repeats. Example: zoom 0 (256
    // px a world), 640x480, centred on 0: north.y = 240 - 128 = 112, south.y = 368, so world =
    // {-1, 112, 641, 368}.
    RECT world = {-1, LONG(fmax(floor(north.y), -1)), view.Width() + 1, LONG(fmin(floor(south.y), view.Height() + 1.0))};
    // Grey is painted only when a band above or below the world shows; paper then covers the
    // world's rows.
    if (world.top > 0 || world.bottom < all.bottom) FillSolid(dc, all, palette::kBeyondWorld);
    FillSolid(dc, world, palette::kPaper);

    Graticule grid = GraticuleFor(view);
    {
        Selected pen(dc, SolidPen(palette::kGrid));
        for (double lon : grid.longitudes) {
            LONG x = LONG(floor(view.ToScreen(LonLatToWorld(lon, 0)).x));
            MoveToEx(dc, x, world.top, nullptr);
            LineTo(dc, x, world.bottom);
        }
        for (double lat : grid.latitudes) {
            LONG y = LONG(floor(view.ToScreen(LonLatToWorld(0, lat)).y));
            MoveToEx(dc, world.left, y, nullptr);
            LineTo(dc, world.right, y);
        }
    }
    // Each track refills runs_ with all its copies in view and then counts as wholly drawn, so a
    // later PaintTrackTail starts after its last point; this is why scene is not const.
    for (auto& item : scene.tracks) {
        Track& track = item.second;
        runs_.Clear();
        AppendTrackCopies(track.points.data(), track.points.size(), view, kTrackMargin, &runs_);
        PaintTrack(dc, track);
        track.drawn = track.points.size();
    }
}

std::vector<RECT> MapPainter::PaintTrackTail(HDC dc, const MapView& view, Track& track) {
    std::vector<RECT> touched;
    size_t n = track.points.size();
    if (track.drawn >= n) return touched;
    // Starting one point back repeats the last drawn point, so the new part joins the old.
    // Example: drawn = 5, n = 8 gives points 4..7, four points and three segments; drawn = 0 draws
    // the whole track.
    size_t from = track.drawn ? track.drawn - 1 : 0;
    const WorldPoint* tail = track.points.data() + from;
    double west, east;
    TrackSpan(tail, n - from, &west, &east);
    // Copies are chosen from the tail's own x span, and each copy is painted on its own so its
    // rectangle can be reported; a copy whose runs all fall outside adds none.
    for (double shift : view.CopiesShowing(west, east, kTrackMargin)) {
        runs_.Clear();
        AppendTrackRuns(tail, n - from, view, kTrackMargin, &runs_, shift);
        PaintTrack(dc, track);
        RECT r = runs_.Bounds(kTrackWidth);
        if (!IsRectEmpty(&r)) touched.push_back(r);
    }
    track.drawn = n;
    return touched;
}

void MapPainter::PaintTrack(HDC dc, const Track& track) {
    // runs_ holds counts[i] points for each run, stored back to back in points.
    if (runs_.counts.empty()) return;
    Selected pen(dc, RoundPen(track.colour, kTrackWidth));
    // In short pieces: a wide pen's outline is built for a whole polyline
    // at once, at a cost that grows faster than its length (a 50,000-point
    // polyline takes seconds where pieces of eight segments take
    // milliseconds). Round caps make the pieces' joints look like joins.
    const POINT* run = runs_.points.data();
    for (DWORD count : runs_.counts) {
        for (DWORD i = 0; i + 1 < count; i += kTrackPiece) {
            // Pieces of up to kTrackPiece + 1 points, each starting where the last ended. Example:
            // count = 20 gives points 0-8, 8-16 and 16-19. A run of one point draws nothing.
            DWORD n = count - i < kTrackPiece + 1 ? count - i : kTrackPiece + 1;
            Polyline(dc, run + i, int(n));
        }
        run += count;
    }
}

void MapPainter::PaintOverlays(HDC dc, const MapView& view, const MapScene& scene) {
    // TRANSPARENT keeps text from filling its cell, which HaloText and the speed label rely on.
    SetBkMode(dc, TRANSPARENT);
    PaintGridLabels(dc, view);
    for (const auto& item : scene.tracks)
        for (const Marker& m : item.second.markers) PaintMarker(dc, view, m);
    // Later symbols cover earlier ones, so the selected vehicle is held back and painted after all
    // the others.
    const Vehicle* selected = nullptr;
    for (const Vehicle& v : scene.vehicles) {
        if (v.id == scene.selected)
            selected = &v;
        else
            PaintVehicle(dc, view, v, false);
    }
    if (selected) PaintVehicle(dc, view, *selected, true);
    PaintNorthArrow(dc, view);
    PaintScaleBar(dc, view);
}

void MapPainter::PaintGridLabels(HDC dc, const MapView& view) {
    Graticule grid = GraticuleFor(view);
    OverlayLayout layout = LayoutOverlays(view.Width(), view.Height());
    Selected font(dc, labelFont_, false);
    int lineHeight = TextSize(labelFont_, L"0").cy;
    // Meridians: along the top edge, right of their line.
    RECT keepClear = layout.northArrow;
    InflateRect(&keepClear, 6, 6);
    LONG lastRight = LONG_MIN;
    for (double lon : grid.longitudes) {
        std::wstring text = LongitudeLabel(lon, grid.decimals);
        SIZE size = TextSize(labelFont_, text);
        LONG x = LONG(floor(view.ToScreen(LonLatToWorld(lon, 0)).x)) + 4;
        RECT r = {x, 3, x + size.cx, 3 + size.cy}, overlap;
        // Labels are skipped when too near either edge, or when they start less than 8 px after
        // the right of the last label drawn; LONG_MIN lets the first one pass this test.
        if (x < 2 || r.right > view.Width() - 2 || x < lastRight + 8 || IntersectRect(&overlap, &r, &keepClear))
            continue;
        HaloText(dc, x, 3, text, palette::kGridLabel);
        lastRight = r.right;
    }
    // Parallels: along the left edge, above their line, below the top row
    // and clear of the scale bar.
    int top = 3 + lineHeight + 4, bottom = layout.scaleOrigin.y - 28;
    for (double lat : grid.latitudes) {
        std::wstring text = LatitudeLabel(lat, grid.decimals);
        LONG y = LONG(floor(view.ToScreen(LonLatToWorld(0, lat)).y)) - lineHeight - 1;
        if (y < top || y + lineHeight > bottom) continue;
        HaloText(dc, 4, y, text, palette::kGridLabel);
    }
}

RECT MapPainter::MarkerBounds(const MapView& view, const Marker& marker) const {
    RECT r = {0, 0, 0, 0};
    if (!marker.placed) return r;
    // Empty when no copy is within kSymbolMargin of the window.
    for (POINT p : SymbolPixels(view, marker.position)) Union(&r, FlagBounds(p.x, p.y));
    return r;
}

RECT MapPainter::MarkerHotSpot(const MapView& view, const Marker& marker) const {
    RECT r = {0, 0, 0, 0};
    POINT p;
    // Only the copy nearest the centre counts, and empty when even that one lies beyond
    // kSymbolMargin.
    if (marker.placed && SymbolPixel(view, view.Nearest(marker.position), &p)) r = FlagBounds(p.x, p.y);
    return r;
}

void MapPainter::PaintMarker(HDC dc, const MapView& view, const Marker& marker) {
    if (!marker.placed) return;
    for (POINT p : SymbolPixels(view, marker.position)) PaintMarkerAt(dc, p);
}

void MapPainter::PaintMarkerAt(HDC dc, POINT p) {
    // Drawn pennant first, then the 2-px pole over its left edge, then the dot at the foot, so
    // each covers the one before. Ellipse excludes its right and bottom edges, so p.x - 3 to p.x +
    // 4 is 7 px centred on p.
    int top = p.y - kFlagPoleHeight;
    POINT pennant[3] = {{p.x + 1, top}, {p.x + kFlagLength, top + 5}, {p.x + 1, top + 10}};
    {
        Selected pen(dc, SolidPen(palette::kFlagEdge));
        Selected brush(dc, CreateSolidBrush(palette::kFlag));
        Polygon(dc, pennant, 3);
    }
    {
        Selected pen(dc, SolidPen(palette::kPole, 2));
        MoveToEx(dc, p.x, p.y, nullptr);
        LineTo(dc, p.x, top - 1);
    }
    Selected pen(dc, SolidPen(palette::kPole));
    Selected brush(dc, CreateSolidBrush(palette::kHalo));
    Ellipse(dc, p.x - 3, p.y - 3, p.x + 4, p.y + 4);
}

RECT MapPainter::VehicleHotSpot(const MapView& view, const Vehicle& vehicle) const {
    RECT r = {0, 0, 0, 0};
    POINT p;
    // The + 1 matches Ellipse's exclusive right and bottom edges, giving the disc's own box.
    if (vehicle.placed && SymbolPixel(view, view.Nearest(vehicle.position), &p))
        r = RECT{p.x - kVehicleDiscRadius, p.y - kVehicleDiscRadius, p.x + kVehicleDiscRadius + 1,
                 p.y + kVehicleDiscRadius + 1};
    return r;
}

RECT MapPainter::VehicleBounds(const MapView& view, const Vehicle& vehicle) {
    RECT r = {0, 0, 0, 0};
    if (!vehicle.placed) return r;
    for (POINT p : SymbolPixels(view, vehicle.position)) Union(&r, VehicleBoundsAt(p, vehicle));
    return r;
}

RECT MapPainter::VehicleBoundsAt(POINT p, const Vehicle& vehicle) {
    const int h = kVehicleHaloRadius + 1;   // a pixel of slack around the ring
    RECT r = RECT{p.x - h, p.y - h, p.x + h + 1, p.y + h + 1};
    if (!vehicle.speed.empty()) {
        SIZE s = TextSize(speedFont_, vehicle.speed);
        int left = p.x + kVehicleHaloRadius + 3;
        Union(&r, RECT{left, p.y - s.cy / 2 - 3, left + s.cx + 11, p.y - s.cy / 2 + s.cy + 4});
    }
    if (!vehicle.name.empty()) {
        SIZE s = TextSize(labelFont_, vehicle.name);
        int top = p.y - kVehicleHaloRadius - 2 - s.cy;
        Union(&r, RECT{p.x - s.cx / 2 - 2, top - 2, p.x - s.cx / 2 + s.cx + 2, top + s.cy + 2});
    }
    return r;
}

void MapPainter::PaintVehicle(HDC dc, const MapView& view, const Vehicle& vehicle, bool selected) {
    if (!vehicle.placed) return;
    for (POINT p : SymbolPixels(view, vehicle.position)) PaintVehicleAt(dc, p, vehicle, selected);
}

void MapPainter::PaintVehicleAt(HDC dc, POINT p, const Vehicle& vehicle, bool selected) {
    // Order matters: the selection ring lies under the disc, and the arrow and labels go on top.
    const int h = kVehicleHaloRadius, d = kVehicleDiscRadius;
    if (selected) {
        Selected pen(dc, SolidPen(palette::kSelectedHalo));
        Selected brush(dc, CreateSolidBrush(palette::kSelectedHalo));
        Ellipse(dc, p.x - h, p.y - h, p.x + h + 1, p.y + h + 1);
    }
    {
        Selected pen(dc, SolidPen(palette::kVehicle));
        Selected brush(dc, CreateSolidBrush(palette::kVehicleDisc));
        Ellipse(dc, p.x - d, p.y - d, p.x + d + 1, p.y + d + 1);
    }
    {
        std::array<POINT, 4> arrow = VehicleArrow(p.x, p.y, vehicle.direction);
        Selected pen(dc, SolidPen(palette::kVehicle));
        Selected brush(dc, CreateSolidBrush(palette::kVehicle));
        Polygon(dc, arrow.data(), 4);
    }
    if (!vehicle.speed.empty()) {
        Selected font(dc, speedFont_, false);
        SIZE s = TextSize(speedFont_, vehicle.speed);
        int left = p.x + h + 3, top = p.y - s.cy / 2 - 3;
        {
            Selected pen(dc, SolidPen(palette::kHalo));
            Selected brush(dc, CreateSolidBrush(palette::kVehicle));
            RoundRect(dc, left, top, left + s.cx + 10, top + s.cy + 6, 6, 6);
        }
        // White text on the filled box; the transparent background keeps the box's colour around
        // the glyphs.
        SetTextColor(dc, palette::kHalo);
        TextOutW(dc, left + 5, top + 3, vehicle.speed.c_str(), int(vehicle.speed.size()));
    }
    if (!vehicle.name.empty()) {
        Selected font(dc, labelFont_, false);
        SIZE s = TextSize(labelFont_, vehicle.name);
        HaloText(dc, p.x - s.cx / 2, p.y - h - 2 - s.cy, vehicle.name, palette::kVehicle);
    }
}

void MapPainter::PaintNorthArrow(HDC dc, const MapView& view) {
    OverlayLayout l = LayoutOverlays(view.Width(), view.Height());
    // The notch 6 px above the base makes the tail concave; the left half is filled dark and the
    // right half white.
    const LONG mid = l.northTip.x, base = l.northTail.y, half = 8;
    POINT notch = {mid, base - 6};
    POINT left[3] = {l.northTip, {mid - half, base}, notch};
    POINT right[3] = {l.northTip, notch, {mid + half, base}};
    {
        // A 3-px white outline with a hollow brush is drawn first, so the filled halves drawn next
        // leave a white rim around the arrow.
        Selected pen(dc, SolidPen(palette::kHalo, 3));
        POINT outline[4] = {l.northTip, {mid - half, base}, notch, {mid + half, base}};
        Selected brush(dc, GetStockObject(NULL_BRUSH), false);
        Polygon(dc, outline, 4);
    }
    {
        Selected pen(dc, SolidPen(palette::kSymbol));
        Selected brush(dc, CreateSolidBrush(palette::kSymbol));
        Polygon(dc, left, 3);
    }
    {
        Selected pen(dc, SolidPen(palette::kSymbol));
        Selected brush(dc, CreateSolidBrush(palette::kHalo));
        Polygon(dc, right, 3);
    }
    Selected font(dc, northFont_, false);
    SIZE s = TextSize(northFont_, L"N");
    HaloText(dc, mid - s.cx / 2 + 1, l.northArrow.top, L"N", palette::kSymbol);
}

void MapPainter::PaintScaleBar(HDC dc, const MapView& view) {
    OverlayLayout l = LayoutOverlays(view.Width(), view.Height());
    double lon, lat;
    WorldToLonLat(view.Center(), &lon, &lat);
    // Plane metres per pixel divided by the plane's stretch at the centre's latitude gives the
    // ground scale there, which ChooseScaleBar fits into scaleMaxPixels.
    ScaleBar bar = ChooseScaleBar(view.MetresPerPixel() / PlaneStretch(lat), l.scaleMaxPixels);
    if (bar.pixels < 1) return;
    const LONG x0 = l.scaleOrigin.x, y = l.scaleOrigin.y, length = LONG(floor(bar.pixels + 0.5));
    Selected font(dc, labelFont_, false);
    SIZE s = TextSize(labelFont_, bar.label);
    // A translucent white backing under the bar and its label.
    RECT back = {x0 - 6, y - s.cy - 9, x0 + (length > s.cx ? length : s.cx) + 7, y + 5};
    HGDIOBJ old = SelectObject(measure_, white_);
    // A constant alpha of 170 out of 255 and no per-pixel alpha; AlphaBlend stretches the one
    // white pixel over the backing.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 170, 0};
    AlphaBlend(dc, back.left, back.top, back.right - back.left, back.bottom - back.top, measure_, 0, 0, 1, 1,
               blend);
    SelectObject(measure_, old);
    // The bar: its base line from x0 over `length` pixels (two pixels
    // thick, on rows y - 1 and y), with ticks up at both ends.
    RECT line = {x0, y - 1, x0 + length, y + 1};
    FillSolid(dc, line, palette::kSymbol);
    // End ticks 2 px wide and 8 px tall, inside the bar's length at each end.
    FillSolid(dc, RECT{x0, y - 7, x0 + 2, y + 1}, palette::kSymbol);
    FillSolid(dc, RECT{x0 + length - 2, y - 7, x0 + length, y + 1}, palette::kSymbol);
    SetTextColor(dc, palette::kSymbol);
    TextOutW(dc, x0 + 1, y - s.cy - 6, bar.label.c_str(), int(bar.label.size()));
}

}  // namespace geodraw
