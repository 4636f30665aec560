// A small paper on a canvas without a window, a fresh paint context, tool set and message bus,
// and scripted mouse input in client pixels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "paint/drawing_tools.h"
#include "paint/paint_canvas.h"
#include "paint/paint_context.h"
#include "paint/paint_paper.h"
#include "paint/paint_tools.h"
#include "platform/message_bus.h"
#include "platform/palette.h"

namespace tamrie::test {

// Records what the canvas asks of its window; the mouse position and key state are set by the
// test.
class RecordingPort : public TNoCanvasWindow {
public:
    void ScreenChanged(const QRect &rect) override { changed.push_back(rect); }
    void SetRepeatTimer(int intervalMs) override { repeatInterval = intervalMs; }
    void SetHoverTimer(bool running) override { hoverRunning = running; }
    QPoint CursorPos() const override { return cursor; }
    TShiftState KeyState() const override { return keys; }
    bool MouseOverCanvas() const override { return over; }
    void OpenPopup(int which, int32_t tag) override { popups.push_back({which, tag}); }

    std::vector<QRect> changed;
    int repeatInterval = -1;
    bool hoverRunning = false;
    QPoint cursor{-1, -1};
    TShiftState keys = 0;
    bool over = true;
    std::vector<std::pair<int, int32_t>> popups;
};

inline QRgb Colour(int index) { return PalettePixel(index); }

class PaintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPaper(paper, {40, 30});
        InitPaintContext(ctx());
        canvas = std::make_unique<TPaintCanvas>(&port);
        canvas->Resize(clientWidth, clientHeight);
        canvas->SetPaper(&paper);
    }

    TPaintContext &ctx() { return *ctxScope; }
    TPaintTool *Tool(int index) { return PaintTools().Tool(index); }
    void Use(int index) { Tool(index)->Activate(ctx()); }

    // Client points: at zoom 1 and no scroll they are paper points.
    void Down(int x, int y, TMouseButton b = TMouseButton::mbLeft, TShiftState s = 0) { canvas->MouseDown(b, x, y, s); }
    void Move(int x, int y, TShiftState s = 0)
    {
        port.cursor = {x, y};
        canvas->MouseMove(x, y, s);
    }
    void Up(int x, int y, TMouseButton b = TMouseButton::mbLeft, TShiftState s = 0) { canvas->MouseUp(b, x, y, s); }
    // Press at the first point, move through the rest, release at the last.
    void Drag(const std::vector<QPoint> &points, TShiftState s = 0)
    {
        Down(points.front().x(), points.front().y(), TMouseButton::mbLeft, s);
        for (size_t i = 1; i < points.size(); ++i)
            Move(points[i].x(), points[i].y(), s);
        Up(points.back().x(), points.back().y(), TMouseButton::mbLeft, s);
    }

    // The pixels of the paper that are not the background they started with.
    std::set<std::pair<int, int>> Painted(QRgb background = Colour(0)) const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < paper.Picture.height(); ++y)
            for (int x = 0; x < paper.Picture.width(); ++x)
                if (!SameColour(paper.Picture.pixel(x, y), background))
                    out.insert({x, y});
        return out;
    }
    static std::set<std::pair<int, int>> Box(int left, int top, int right, int bottom)
    {
        std::set<std::pair<int, int>> out;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                out.insert({x, y});
        return out;
    }
    static std::set<std::pair<int, int>> Outline(int left, int top, int right, int bottom)
    {
        std::set<std::pair<int, int>> out;
        for (int x = left; x < right; ++x) {
            out.insert({x, top});
            out.insert({x, bottom - 1});
        }
        for (int y = top; y < bottom; ++y) {
            out.insert({left, y});
            out.insert({right - 1, y});
        }
        return out;
    }

    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctxScope;
    TPaper paper;
    RecordingPort port;
    int clientWidth = 60;
    int clientHeight = 40;
    std::unique_ptr<TPaintCanvas> canvas;
};

} // namespace tamrie::test
