/*
 * Looks up, filters and serialises one scene's grid of item codes. Writing and reading walk the
 * fields in the same order, so a change to one side needs the same change on the other.
 */
#include "core/scene.h"

#include "platform/byte_stream.h"

namespace tamrie {

TIconCode TSceneRecord::cellAt(int column0, int row0) const
{
    // Both limits are tested, not just the final index: row 10 of column 0 would otherwise land on
    // entry 10, which is row 0 of column 1.
    if (column0 < 0 || column0 >= SceneColumns || row0 < 0 || row0 >= SceneRows)
        return EmptySceneCell;
    return cell(column0, row0);
}

void TSceneRecord::dropInvalidCells()
{
    for (TIconCode &c : cells)
        if (!IsValidSceneCell(c))
            c = EmptySceneCell;
}

std::array<uint8_t, SceneRecordSize> TSceneRecord::toBytes() const
{
    std::array<uint8_t, SceneRecordSize> out{};
    // The 19 header bytes (4 + 5 x 2 + 1 + 2 x 2) and the 150 x 4 cell bytes fill out exactly;
    // put8 does not check p.
    size_t p = 0;
    auto put8 = [&](uint8_t v) { out[p++] = v; };
    auto put16 = [&](int16_t v) {
        put8(static_cast<uint8_t>(v & 0xFF));
        put8(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
    };
    for (uint8_t b : signature)
        put8(b);
    put16(formatValue);
    put16(direction);
    put16(reserved);
    put16(column);
    put16(row);
    put8(reservedByte);
    put16(columnCount);
    put16(rowCount);
    for (TIconCode c : cells) {
        const auto u = static_cast<uint32_t>(c);
        for (int shift = 0; shift < 32; shift += 8)
            put8(static_cast<uint8_t>((u >> shift) & 0xFF));
    }
    return out;
}

bool TSceneRecord::fromBytes(std::string_view bytes)
{
    if (bytes.size() != static_cast<size_t>(SceneRecordSize))
        return false;
    ByteReader in(bytes);
    TSceneRecord r;
    for (uint8_t &b : r.signature)
        b = in.u8();
    r.formatValue = in.i16();
    r.direction = in.i16();
    r.reserved = in.i16();
    r.column = in.i16();
    r.row = in.i16();
    r.reservedByte = in.u8();
    r.columnCount = in.i16();
    r.rowCount = in.i16();
    for (TIconCode &c : r.cells)
        c = in.i32();
    if (!in.ok())
        return false;
    *this = r;
    return true;
}

} // namespace tamrie
