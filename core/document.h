// The program document: the program buffer, the project's folder and name, the tables that
// travel in the program file and the line layout the program view needs. One instance is
// shared through Current<TDocument>(); a test installs a fresh one with
// TCurrent<TDocument>::Scoped.
//
// The resource table, the area records and the icon-name table are of the types that
// core/resource_table.h and core/icon_name_table.h define (those headers must not include this
// one; their .cpp files may). The scene cache lives with the scene state (core/scene_file.h).
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/icon_name_table.h"
#include "core/program_buffer.h"
#include "core/resource_table.h"
#include "core/text_table.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

struct TDocument {
    TProgramBuffer Program;

    // With a trailing "\" (stored paths use "\"; the path layer turns it into "/").
    ShortString ProgramFolder;
    // The file name without folder and without anything from its first "." on; empty for a
    // new program.
    ShortString ProgramName;

    TTextTable TextTable;
    TIconNameTable IconNames;
    TResourceTable ResourceTable;
    TAreaList Areas;

    // Index of the last program line (0 for a program of one line).
    int32_t ProgramLastLine = 0;
    // Width of the widest line in 39-pixel cells, at least 2 after a layout.
    int32_t ProgramWidestLine = 2;

    // The program's modified mark. Changed through SetProgramModified (program_file.h), which
    // also tells the editor so its Save commands follow.
    bool ProgramModified = false;
    // Moves on whenever the program's words or what its labels read may have changed (an edit,
    // a run's compaction and its restoring), so that a table made from them knows it is stale.
    uint32_t ProgramRevision = 0;
};

inline TDocument &Document() { return Current<TDocument>(); }
inline TProgramBuffer &ProgramBuffer() { return Current<TDocument>().Program; }

} // namespace tamrie
