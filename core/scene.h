// One scene: 15 by 10 item cells and the character's place and direction. The record is the
// whole content of a scene file (619 bytes); it is serialised field by field because several
// int16 fields sit at odd offsets.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/command_codes.h"
#include "core/program_buffer.h"

namespace tamrie {

inline constexpr int SceneColumns = 15;
inline constexpr int SceneRows = 10;
inline constexpr int SceneCellCount = SceneColumns * SceneRows;
inline constexpr int SceneRecordSize = 619;
inline constexpr int SceneCacheSize = 100;
inline constexpr TIconCode EmptySceneCell = -1;

// Directions of the character as the record stores them.
enum TSceneDirection : int16_t {
    SceneEast = 1,
    SceneSouth = 2,
    SceneWest = 3,
    SceneNorth = 4,
};

struct TSceneRecord {
    std::array<uint8_t, 4> signature{50, 119, 35, 69};
    int16_t formatValue = 5;
    int16_t direction = SceneEast;
    int16_t reserved = 0;
    int16_t column = 1; // 1..15 from the left
    int16_t row = 10;   // 1..10 from the top
    uint8_t reservedByte = 0;
    int16_t columnCount = SceneColumns;
    int16_t rowCount = SceneRows;
    // Column-major: column c (0-14), row r (0-9) is entry c * 10 + r.
    std::array<TIconCode, SceneCellCount> cells;

    // A new scene: every cell empty, the character bottom-left facing east.
    TSceneRecord() { cells.fill(EmptySceneCell); }

    // 0-based column and row; the caller keeps them inside the grid.
    TIconCode &cell(int column0, int row0) { return cells[static_cast<size_t>(column0 * SceneRows + row0)]; }
    TIconCode cell(int column0, int row0) const { return cells[static_cast<size_t>(column0 * SceneRows + row0)]; }
    // A cell, or EmptySceneCell outside the grid.
    TIconCode cellAt(int column0, int row0) const;

    void clearCells() { cells.fill(EmptySceneCell); }
    // Every cell that is no item of an item bank becomes empty.
    void dropInvalidCells();

    std::array<uint8_t, SceneRecordSize> toBytes() const;
    // Exactly SceneRecordSize bytes; false (and the record unchanged) otherwise. The header is
    // taken as read; the cells are not checked here.
    bool fromBytes(std::string_view bytes);

    bool operator==(const TSceneRecord &) const = default;
};

// A cell a scene may hold: an item 1-150 of an item bank 0-199.
inline bool IsValidSceneCell(TIconCode code)
{
    return code >= 0 && code < CommandCodeBase && code % 1000 >= 1 && code % 1000 <= 150;
}

// The project's scenes 00-99, each with a presence flag (1 when its file was read).
struct TSceneCache {
    std::array<TSceneRecord, SceneCacheSize> entries;
    std::array<uint8_t, SceneCacheSize> present{};

    bool has(int number) const { return number >= 0 && number < SceneCacheSize && present[static_cast<size_t>(number)] != 0; }
};

} // namespace tamrie
