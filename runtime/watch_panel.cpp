/*
 * Turns variables of the running program into fixed-width lines and paints one page of them,
 * coloured by type, into the panel's raster. WatchPanelEntries goes through the types and blocks,
 * AddTypeEntries supplies bank and formatter, and AddBlockEntries walks plain slots, arrays and
 * indexed lists, with MakeEntryText giving the lines one shape. PaintWatchPanel cuts its page from
 * that list at PageStart and writes PageCells and MoreEntries back to the shared TWatchPanelState.
 * The paging functions step by the PageCells of the last paint and draw nothing themselves, so a
 * new page shows at the next paint.
 */
#include "runtime/watch_panel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <string>

#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "interpreter/run_state.h"
#include "platform/codepage.h"
#include "runtime/variables.h"

namespace tamrie {

TAMRIE_USES_TEXTS(6201, 6230)

namespace {

// Compound slots and the plain slots they are made of.
struct TCompound {
    int slot;
    int first;
    int count;
};
// The parts of a compound are consecutive slots: 149 joins 140 to 143, which 146 and 147 also show
// in pairs.
constexpr TCompound Compounds[] = {{144, 136, 2}, {145, 138, 2}, {146, 140, 2}, {147, 142, 2}, {149, 140, 4}};

const char *CoordinateName(int slot)
{
    // The order follows the slot numbers, so slot 138 gives names[2], "x". Slot 148 has no name
    // and ends at the null below.
    static constexpr const char *names[] = {"X", "Y", "x", "y", "x1", "y1", "x2", "y2", "XY", "xy", "x1y1", "x2y2"};
    if (slot >= 136 && slot <= 147)
        return names[slot - 136];
    if (slot == 149)
        return "x1y1x2y2";
    return nullptr;
}

std::string Caption(int slot)
{
    // A caption that cannot be fetched becomes an empty name, so one failing text does not stop
    // the list from being built.
    try {
        return std::string(GetUiText(4201 + slot - 1).view());
    } catch (...) {
        return {};
    }
}

// The name part of a plain slot of the given bank (before padding).
std::string SlotName(int bank, int slot)
{
    // The order decides which name wins: captions, then coordinate names, then the icon name
    // table. A slot found in none of them is still listed, with blanks before its colon.
    if (slot >= 1 && slot <= 30)
        return Caption(slot);
    if (const char *c = CoordinateName(slot))
        return c;
    if (IsNamedIcon(bank, slot)) {
        std::string n(IconEntryName(Document().IconNames.entry(bank, slot)).view());
        if (n.size() > static_cast<size_t>(WatchNameLength))
            n.resize(WatchNameLength);
        return n;
    }
    return {};
}

ShortString MakeEntryText(const std::string &name, const std::string &value)
{
    // Cutting the name first keeps the padding count below from going under zero. Name and colon
    // take 12 of the 29 characters, which leaves 17 for the value: "A1" and "5" give nine blanks,
    // "A1:5", then blanks to the end.
    std::string n = name.substr(0, WatchNameLength);
    std::string t(static_cast<size_t>(WatchNameLength) - n.size(), ' ');
    t += n;
    t += ':';
    t += value;
    t.resize(WatchEntryLength, ' ');
    return ShortString(t);
}

std::string IntText(const TIntCell &c) { return std::to_string(c.value); }
std::string RealText(const TRealCell &c) { return std::string(RealToText(c.value).view()); }
std::string TextText(const TStringValue &c, size_t limit) { return std::string(c.view().substr(0, limit)); }

template <class Cell>
bool IsDefined(const Cell &c)
{
    return c.defined != 0;
}

template <class Cell, class Format>
void AddBlockEntries(std::vector<TWatchEntry> &out, const std::array<Cell, VariableSlots> &cells,
                     const std::array<TArrayOf<Cell>, ArraysPerType> &arrays,
                     const std::array<TIndexedList<Cell>, 3> &lists, int bank, TWatchEntryType type, bool local,
                     size_t elementTextLimit, Format format)
{
    auto push = [&](const std::string &name, const std::string &value) {
        out.push_back(TWatchEntry{MakeEntryText(name, value), type, local});
    };
    // Slots count from 1, the cells from 0.
    auto cell = [&](int slot) -> const Cell & { return cells[static_cast<size_t>(slot - 1)]; };
    // Plain slots and compounds.
    for (int slot = 1; slot <= VariableSlots; ++slot) {
        // Array slots hold no single value here; their elements follow in the second loop.
        if (IsArraySlot(slot))
            continue;
        const TCompound *compound = nullptr;
        for (const TCompound &c : Compounds)
            if (c.slot == slot)
                compound = &c;
        // A compound has no value of its own to test: it is listed once all its parts are defined.
        // Parts holding 3 and 7 become "3,7"; with one of them undefined the joined text is
        // dropped.
        if (compound) {
            bool all = true;
            std::string value;
            for (int i = 0; i < compound->count; ++i) {
                const Cell &c = cell(compound->first + i);
                all = all && IsDefined(c);
                if (i > 0)
                    value += ',';
                // The limit of 10 characters affects texts only, as the number formatters ignore
                // it. Joined values longer than 17 characters are cut in MakeEntryText.
                value += format(c, static_cast<size_t>(10));
            }
            if (all)
                push(SlotName(bank, slot), value);
            continue;
        }
        if (IsDefined(cell(slot)))
            push(SlotName(bank, slot), format(cell(slot), static_cast<size_t>(10)));
    }
    // Array elements, from index 0 as long as they exist.
    for (int a = 0; a < ArraysPerType; ++a) {
        const TArrayOf<Cell> &arr = arrays[static_cast<size_t>(a)];
        if (!arr.declared())
            continue;
        // The dimensions in use are the leading positive sizes; the first size of zero or less
        // ends the count, which also keeps the divisions below away from zero.
        int dims = 0;
        while (dims < MaxArrayDimensions && arr.sizes[static_cast<size_t>(dims)] > 0)
            ++dims;
        const int slot = FirstArraySlot + a;
        std::string arrName = IsNamedIcon(bank, slot)
                                  ? std::string(IconEntryName(Document().IconNames.entry(bank, slot)).view())
                                  : std::string();
        for (size_t e = 0; e < arr.elements.size(); ++e) {
            // The last dimension varies fastest.
            std::vector<int32_t> idx(static_cast<size_t>(std::max(dims, 1)), 0);
            size_t rest = e;
            // Splits the flat element number from the last dimension backwards. With sizes 2 and
            // 3, element 4 gives 4 % 3 = 1, then 4 / 3 = 1 and 1 % 2 = 1, shown as "[2,2]" because
            // indices are displayed from 1.
            for (int d = dims - 1; d >= 0; --d) {
                const auto size = static_cast<size_t>(arr.sizes[static_cast<size_t>(d)]);
                idx[static_cast<size_t>(d)] = static_cast<int32_t>(rest % size);
                rest /= size;
            }
            if (dims == 0)
                idx[0] = static_cast<int32_t>(e);
            std::string indices = "[";
            for (size_t d = 0; d < idx.size(); ++d) {
                if (d > 0)
                    indices += ',';
                indices += std::to_string(idx[d] + 1);
            }
            indices += ']';
            // The name gives way to the indices, since MakeEntryText would otherwise cut them off
            // at the end: "[2,2]" leaves six characters for the name. Elements are added without
            // the defined test that plain slots get.
            std::string name = arrName.substr(0, WatchNameLength > static_cast<int>(indices.size())
                                                     ? static_cast<size_t>(WatchNameLength) - indices.size()
                                                     : 0) +
                               indices;
            push(name, format(arr.elements[e], elementTextLimit));
        }
    }
    // Indexed lists, each in ascending element number.
    static constexpr struct {
        int slot;
        const char *prefix;
        size_t digits;
        int components;
    } listKinds[] = {{IndexedSlot, "", 8, 1}, {IndexedPointSlot, "xy", 7, 2}, {IndexedAreaSlot, "xyxy", 5, 4}};
    for (const auto &k : listKinds) {
        const TIndexedList<Cell> &list = lists[static_cast<size_t>(IndexedListNumber(k.slot))];
        std::vector<const TIndexedNode<Cell> *> nodes;
        for (const TIndexedNode<Cell> *n = list.head(); n; n = n->next)
            nodes.push_back(n);
        // Sorts pointers, so the program's own list keeps its order.
        std::sort(nodes.begin(), nodes.end(), [](auto *x, auto *y) { return x->index < y->index; });
        for (const TIndexedNode<Cell> *n : nodes) {
            std::string number = std::to_string(n->index).substr(0, k.digits);
            std::string value;
            for (int i = 0; i < k.components; ++i) {
                if (i > 0)
                    value += ',';
                value += format(n->cells[static_cast<size_t>(i)], elementTextLimit);
            }
            push(std::string(k.prefix) + "[" + number + "]", value);
        }
    }
}

// The bank number serves the icon name lookups and differs between globals and locals, so the same
// slot can carry a different name in each. The lambdas bring the three formatters to one signature
// for AddBlockEntries.
void AddTypeEntries(std::vector<TWatchEntry> &out, const TVariableBlock &block, TWatchEntryType type, bool local)
{
    switch (type) {
    case TWatchEntryType::Integer:
        AddBlockEntries(out, block.ints, block.intArrays, block.intLists, local ? 204 : 203, type, local, 15,
                        [](const TIntCell &c, size_t) { return IntText(c); });
        break;
    case TWatchEntryType::Real:
        AddBlockEntries(out, block.reals, block.realArrays, block.realLists, local ? 207 : 206, type, local, 15,
                        [](const TRealCell &c, size_t) { return RealText(c); });
        break;
    case TWatchEntryType::Text:
        AddBlockEntries(out, block.texts, block.textArrays, block.textLists, local ? 210 : 209, type, local, 15,
                        [](const TStringValue &c, size_t limit) { return TextText(c, limit); });
        break;
    }
}

QRgb TypeColour(TWatchEntryType t)
{
    switch (t) {
    case TWatchEntryType::Integer:
        return qRgb(0, 255, 255);
    case TWatchEntryType::Real:
        return qRgb(0, 255, 0);
    case TWatchEntryType::Text:
    default:
        return qRgb(255, 255, 0);
    }
}

// Locals differ from globals by the italic face alone; the colour behind the name tells the type.
QFont PanelFont(bool local)
{
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(11);
    f.setBold(true);
    f.setItalic(local);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

std::vector<TWatchEntry> WatchPanelEntries(const TVariableBlock *globals, const TVariableBlock *locals,
                                           bool showGlobals, bool showLocals)
{
    std::vector<TWatchEntry> out;
    // The type loop is the outer one, which puts global and local integers together before the
    // first real. A null block adds nothing.
    for (TWatchEntryType type : {TWatchEntryType::Integer, TWatchEntryType::Real, TWatchEntryType::Text}) {
        if (showGlobals && globals)
            AddTypeEntries(out, *globals, type, false);
        if (showLocals && locals)
            AddTypeEntries(out, *locals, type, true);
    }
    return out;
}

ShortString VariableDisplayName(int slot)
{
    if (slot >= 1 && slot <= 30)
        return ShortString(Caption(slot));
    // 31 + 34 is 65, the code of 'A'; slot 53 gives 87, 'W'.
    if (slot >= 31 && slot <= 53)
        return ShortString(std::string(1, static_cast<char>(slot + 34)));
    if (slot >= 54 && slot <= 119) {
        // Three groups of 22 letters, A to V: slot 76 is group 1, letter 0, hence "A2", and slot
        // 119 is "V3".
        const int group = (slot - 54) / 22;
        const int letter = (slot - 54) % 22;
        return ShortString(std::string(1, static_cast<char>('A' + letter)) + std::to_string(group + 1));
    }
    if (IsArraySlot(slot))
        return ShortString("Arr" + std::to_string(slot - FirstArraySlot + 1));
    if (const char *c = CoordinateName(slot))
        return ShortString(c);
    return {};
}

void PaintWatchPanel(TRaster &surface)
{
    TWatchPanelState &w = WatchPanelState();
    if (!w.Shown || !RunFlags().RunActive || w.Painting || surface.isNull())
        return;
    // Each way out below must clear this again, or later paints would stop at the guard above.
    w.Painting = true;
    QImage image = surface.wrap();
    QPainter p(&image);
    const QColor brush(0xC0, 0xC0, 0xC0);
    p.fillRect(image.rect(), brush);
    // A frozen panel stays blank and reports no page. With PageCells at 0, the paging functions
    // move by a single entry until the next full paint.
    if (RunState().WatchPanelFrozen != 0) {
        w.MoreEntries = false;
        w.PageCells = 0;
        w.Painting = false;
        return;
    }
    const QFont plain = PanelFont(false);
    const QFontMetrics fm(plain);
    const int lineHeight = fm.height() + 3;
    // The lower bounds of 1 here and for the column width prevent a division by zero. Columns that
    // do not fit whole are left out, so a very narrow surface has no cells.
    const int rows = std::max(1, image.height() / lineHeight);
    // The sample is as long as an entry, 29 characters.
    const int columnWidth = std::max(1, fm.horizontalAdvance(QStringLiteral("0123456789AB:012,012,012,012 ")));
    const int cells = (image.width() / columnWidth) * rows;
    const std::vector<TWatchEntry> entries =
        WatchPanelEntries(GlobalVariables(), CurrentLocals(), w.ShowGlobals, w.ShowLocals);
    for (int i = 1; i <= cells; ++i) {
        // Cells fill downwards, then to the right: with 4 rows, cell 6 stands in the second
        // column, second row.
        const int x = ((i - 1) / rows) * columnWidth;
        const int y = lineHeight * ((i - 1) % rows);
        // PageStart and i both count from 1, hence the 2: the first cell of the first page reads
        // entry 0. A start beyond the list ends the loop at once.
        const size_t k = static_cast<size_t>(w.PageStart + i - 2);
        if (k >= entries.size())
            break;
        const TWatchEntry &e = entries[k];
        p.setFont(PanelFont(e.Local));
        const QFontMetrics m(p.font());
        const QString text = ToQString(e.Text);
        const int colon = static_cast<int>(text.indexOf(QLatin1Char(':')));
        int lead = 0;
        // The padding is measured but not coloured, so the box covers the name alone. Stopping at
        // the colon gives an empty name a box of no width.
        while (lead < colon && text[lead] == QLatin1Char(' '))
            ++lead;
        const QString spaces = text.left(lead);
        const QString name = text.mid(lead, colon - lead);
        const QString rest = text.mid(colon);
        int cx = x;
        cx += m.horizontalAdvance(spaces);
        const int nameWidth = m.horizontalAdvance(name);
        p.fillRect(cx, y, nameWidth, lineHeight - 3, QColor::fromRgb(TypeColour(e.Type)));
        p.setPen(Qt::black);
        p.drawText(cx, y + m.ascent(), name);
        cx += nameWidth;
        p.drawText(cx, y + m.ascent(), rest);
    }
    w.PageCells = cells;
    // With PageStart 1 and 12 cells, a 13th entry makes this true.
    w.MoreEntries = static_cast<size_t>(w.PageStart - 1 + cells) < entries.size();
    w.Painting = false;
}

void RefreshShownWatchPanel(TRunHost &host)
{
    // Without a surface there is nothing to do; otherwise the paint must come before the host
    // presents it.
    if (TRaster *surface = host.WatchPanelSurface()) {
        PaintWatchPanel(*surface);
        host.PresentWatchPanel();
    }
}

void WatchPanelNextPage()
{
    TWatchPanelState &w = WatchPanelState();
    // Steps on without looking at MoreEntries; a start past the last entry paints an empty page.
    w.PageStart += std::max(1, w.PageCells);
}

void WatchPanelPreviousPage()
{
    TWatchPanelState &w = WatchPanelState();
    // Stops at the first entry: from 5 with 12 cells, -7 becomes 1.
    w.PageStart = std::max(1, w.PageStart - std::max(1, w.PageCells));
}

void ResetWatchPanelState() { WatchPanelState() = TWatchPanelState(); }

void SetWatchPanelFrozenTo(int32_t value)
{
    // The variables panel reads the freeze at its next paint (PaintWatchPanel).
    RunState().WatchPanelFrozen = value != 0 ? 1 : 0;
}

} // namespace tamrie
