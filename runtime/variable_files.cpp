/*
 * Saves program variables as typed records in a numbered file and puts them back. On the way out,
 * ListVariables copies values from the global and local blocks into records, and WriteVariableFile
 * turns these into one byte stream, puts the filler bytes in and replaces the file. On the way
 * back, ReadVariableFile decodes the stream, passing over the filler as it goes, and
 * StoreVariableRecords finds the cell for a record from its code, declaring an array from the
 * sizes its elements carry. Encoder and decoder share one layout and must change together.
 */
#include "runtime/variable_files.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <cmath>
#include <cstring>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/step_loop.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/arrays.h"
#include "runtime/assignment.h"
#include "runtime/text_values.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {
// The kinds whose payload size the file's kind table gives.
constexpr std::array<std::pair<int32_t, int32_t>, 8> KindTable{{
    {0, 4}, {2, 44}, {4, 8}, {6, 48}, {8, 8}, {12, 16}, {24, 16}, {28, 32}}};
// The most array elements a file may make the run declare.
constexpr int64_t MaxLoadedElements = MaxArrayBytes / 64;

// Appends the value lowest byte first, whatever the machine's own byte order: 258 goes out as 2,
// 1, 0, 0. TVarFileReader::int32 puts it together with the same shifts.
void PutInt(std::string &out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Unlike PutInt this copies the eight bytes as they lie in memory, and the reader copies them back
// the same way.
void PutReal(std::string &out, double v)
{
    char raw[8];
    std::memcpy(raw, &v, 8);
    out.append(raw, 8);
}

// Casting a NaN or an out-of-range double to int32_t is undefined, so those cases are settled
// before the cast: NaN gives 0 and values beyond either end give that end. The rest lose their
// fraction toward zero, so 2.9 gives 2 and -2.9 gives -2.
int32_t ClampToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Reads the stream bytes of a blocked file: the 4096th byte of every block is passed over.
class TVarFileReader {
public:
    explicit TVarFileReader(const std::string &bytes) : bytes_(bytes) {}
    // The filler is stepped over before the end is tested, so a file may stop just short of a
    // filler byte. With blocks of 4096, offset 4095 is skipped and the byte at 4096 follows the
    // one at 4094.
    bool byte(uint8_t &b)
    {
        if (pos_ % VarFileBlockSize == VarFileBlockSize - 1)
            ++pos_;
        if (pos_ >= bytes_.size())
            return false;
        b = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    // A false result leaves v as it was, but the bytes read so far stay consumed, so the caller
    // has to give up rather than go on.
    bool int32(int32_t &v)
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!byte(b))
                return false;
            u |= uint32_t(b) << (8 * i);
        }
        v = static_cast<int32_t>(u);
        return true;
    }
    bool real(double &v)
    {
        uint8_t raw[8];
        for (uint8_t &b : raw)
            if (!byte(b))
                return false;
        std::memcpy(&v, raw, 8);
        return true;
    }
    // Consumes count bytes but appends just the first keep of them, so an overlong payload is cut
    // while the reader still ends up at the start of the next item.
    bool bytes(std::string &out, int64_t count, int64_t keep)
    {
        for (int64_t i = 0; i < count; ++i) {
            uint8_t b = 0;
            if (!byte(b))
                return false;
            if (i < keep)
                out += static_cast<char>(b);
        }
        return true;
    }

private:
    // A reference, not a copy: the caller's bytes must outlive the reader.
    const std::string &bytes_;
    // Offset in the file with fillers counted, as the block test in byte() needs.
    size_t pos_ = 0;
};

// The error carries the bare file name, without its folder.
[[noreturn]] void RaiseStackError(int32_t n)
{
    const QString name = QFileInfo(ToQString(VariableFileName(n))).fileName();
    throw EStackFileError(ToShortString(name).view());
}

uint8_t TypeOfBank(int bank) { return ValueTypeOfBank(bank); }


// Each node gives one record with count components: 1 for a plain element, 2 for a point, 4 for an
// area. The cells are only pointed to here; AddValueRecord copies their values.
template <class Cell>
void ListIndexed(std::vector<TVarFileRecord> &records, const TIndexedList<Cell> &list, TIconCode code,
                 int32_t kind, int count, uint8_t type)
{
    // The list holds its newest element first; the file keeps them oldest first.
    std::vector<TIndexedNode<Cell> *> nodes;
    for (TIndexedNode<Cell> *n = list.head(); n; n = n->next)
        nodes.push_back(n);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        std::array<void *, 4> cells{};
        for (int k = 0; k < count; ++k)
            cells[static_cast<size_t>(k)] = &(*it)->cells[static_cast<size_t>(k)];
        AddValueRecord(records, code, (*it)->index, kind, cells, count, type);
    }
}

// Lists the elements of a declared array whether or not they have been given a value. Each record
// repeats the array's sizes, so whichever element is stored first can declare the array.
template <class Cell>
void ListArray(std::vector<TVarFileRecord> &records, TArrayOf<Cell> &array, TIconCode code, uint8_t type)
{
    if (!array.declared())
        return;
    for (int32_t i = 0; i < array.count; ++i) {
        AddValueRecord(records, code, i, VarKindElement, {&array.elements[static_cast<size_t>(i)]}, 1, type);
        records.back().sizes = array.sizes;
    }
}

// Plain variables are listed only when defined. A code is the bank times 1000 plus the slot, so
// slot 5 of bank 203 gives 203005, and StoreVariableRecord takes it apart again.
void ListBlock(std::vector<TVarFileRecord> &records, TVariableBlock &block, int bank)
{
    const uint8_t type = TypeOfBank(bank);
    for (int slot = 1; slot < IndexedSlot; ++slot) {
        void *cell = VariableSlotAddress(block, bank, slot);
        const bool defined = type == TextType ? static_cast<TStringValue *>(cell)->defined != 0
                             : type == RealType ? static_cast<TRealCell *>(cell)->defined != 0
                                                : static_cast<TIntCell *>(cell)->defined != 0;
        if (defined)
            AddValueRecord(records, bank * 1000 + slot, 0, 0, {cell}, 1, type);
    }
    const int t = type == TextType ? 2 : (type == RealType ? 1 : 0);
    auto lists = [&](auto &lists3) {
        ListIndexed(records, lists3[0], bank * 1000 + IndexedSlot, 0, 1, type);
    };
    auto arrays = [&](auto &arrays15) {
        for (int a = 0; a < ArraysPerType; ++a)
            ListArray(records, arrays15[static_cast<size_t>(a)], bank * 1000 + FirstArraySlot + a, type);
    };
    auto compounds = [&](auto &lists3) {
        ListIndexed(records, lists3[1], bank * 1000 + IndexedPointSlot, VarKindPoint, 2, type);
        ListIndexed(records, lists3[2], bank * 1000 + IndexedAreaSlot, VarKindArea, 4, type);
    };
    (void)t;
    if (type == TextType) {
        lists(block.textLists);
        arrays(block.textArrays);
        compounds(block.textLists);
    } else if (type == RealType) {
        lists(block.realLists);
        arrays(block.realArrays);
        compounds(block.realLists);
    } else {
        lists(block.intLists);
        arrays(block.intArrays);
        compounds(block.intLists);
    }
}

// Sizes count up to the first negative one, so 3, 4, -1 declares 12 elements in two dimensions. A
// zero size, no size at all or too many elements gives false, with the array left untouched.
template <class Cell>
bool DeclareFromSizes(TArrayOf<Cell> &array, const std::array<int32_t, 10> &sizes, TVariableBlock &block)
{
    int64_t count = 1;
    int dims = 0;
    for (int32_t s : sizes) {
        if (s < 0)
            break;
        if (s == 0)
            return false;
        count *= s;
        ++dims;
        // Tested after each factor, so the product cannot build up over several dimensions and the
        // cast to int32_t below starts from a bounded count.
        if (count > MaxLoadedElements)
            return false;
    }
    if (dims == 0)
        return false;
    array.sizes = sizes;
    // Whatever followed the first negative size is overwritten with -1, so 3, 4, -1, 7 is kept as
    // 3, 4 and then -1 to the end.
    for (int d = dims; d < MaxArrayDimensions; ++d)
        array.sizes[static_cast<size_t>(d)] = -1;
    array.count = static_cast<int32_t>(count);
    array.elements.assign(static_cast<size_t>(count), Cell{});
    // The elements have just been given new storage, so the block is marked and the epoch moves on
    // along with it.
    block.touched |= TouchedArrays;
    ++VariablesState().StorageEpoch;
    return true;
}

// The type picks which of value and text is used, and the cell counts as defined afterwards. It
// must be the type the cell really has, because the pointer is cast on its word alone. A null cell
// is passed over.
void StoreCell(void *cell, uint8_t type, double value, const std::string &text)
{
    if (!cell)
        return;
    if (type == TextType) {
        auto *t = static_cast<TStringValue *>(cell);
        StringValueFromView(*t, text);
        t->defined = 1;
    } else if (type == RealType) {
        auto *c = static_cast<TRealCell *>(cell);
        c->value = value;
        c->defined = 1;
    } else {
        auto *c = static_cast<TIntCell *>(cell);
        c->value = ClampToInt(value);
        c->defined = 1;
    }
}

} // namespace

namespace {

// Listing, encoding, decoding or storing the variables of a large array takes seconds: a
// running program's stop ends it every so many records.
constexpr size_t RecordsPerPump = 4096;

} // namespace

// Callers count from 1. A count of 0 would pump too, since 0 % 4096 is 0. Outside a run nothing is
// pumped.
void PumpAfterRecords(size_t done)
{
    if (done % RecordsPerPump == 0 && RunFlags().RunActive)
        PumpOrAbort();
}

// Copies the values, so the record no longer depends on the cells. The type is merged into kind,
// which is how the encoder later tells texts, reals and integers apart. A null component keeps the
// record's initial value, and a text is taken from the first cell alone.
void AddValueRecord(std::vector<TVarFileRecord> &records, TIconCode code, int32_t index, int32_t kind,
                    const std::array<void *, 4> &cells, int count, uint8_t type)
{
    TVarFileRecord r;
    r.code = code;
    r.index = index;
    r.kind = kind | type;
    for (int k = 0; k < count; ++k) {
        if (!cells[static_cast<size_t>(k)])
            continue;
        if (type == TextType) {
            if (k == 0)
                r.text = static_cast<TStringValue *>(cells[0])->chars;
        } else if (type == RealType) {
            r.values[static_cast<size_t>(k)] = static_cast<TRealCell *>(cells[static_cast<size_t>(k)])->value;
        } else {
            r.values[static_cast<size_t>(k)] = static_cast<TIntCell *>(cells[static_cast<size_t>(k)])->value;
        }
    }
    records.push_back(std::move(r));
    PumpAfterRecords(records.size());
}

// The last two digits of n, without its sign, make the extension: 7 and -7 give .V07, while 123
// gives .V23 and so shares its file with 23.
ShortString VariableFileName(int32_t n)
{
    // Widened first, because negating the lowest int32_t would overflow.
    const int64_t a = n < 0 ? -int64_t(n) : n;
    const int d = static_cast<int>(a % 100);
    const std::string suffix = d < 10 ? ".V0" + std::to_string(d) : ".V" + std::to_string(d);
    return Document().ProgramFolder + GetProgramBaseName() + ShortString(suffix);
}

bool VariableFileExists(int32_t n) { return FileExistsShort(VariableFileName(n)); }

void DeleteVariableFile(int32_t n) { DeleteFile(ToQString(VariableFileName(n))); }

std::string EncodeVariableRecords(const std::vector<TVarFileRecord> &records)
{
    std::string out;
    // The length of the header text without the zero byte after it. DecodeVariableFile reads that
    // many bytes plus one and compares them with VarFileHeader, so the constant has to stay 20
    // characters long to be recognised.
    PutInt(out, 20);
    out += VarFileHeader;
    out += '\0';
    // The table travels with the file, so the decoder takes payload sizes from there and not from
    // its own KindTable.
    PutInt(out, static_cast<int32_t>(KindTable.size()));
    for (const auto &[kind, size] : KindTable) {
        PutInt(out, kind);
        PutInt(out, size);
    }
    PutInt(out, static_cast<int32_t>(records.size()));
    size_t done = 0;
    for (const TVarFileRecord &r : records) {
        PumpAfterRecords(++done);
        PutInt(out, r.code);
        PutInt(out, r.index);
        PutInt(out, r.kind);
        const bool text = (r.kind & VarKindText) != 0;
        const bool element = (r.kind & VarKindElement) != 0;
        if (text) {
            // A text's length goes in front of it, and the decoder looks for a length there only
            // when the kind is missing from the table, so text kinds must stay out of KindTable.
            // The length includes the ten array sizes: an element holding "abc" writes 43, then 40
            // bytes of sizes, then 3 characters.
            PutInt(out, static_cast<int32_t>(r.text.size()) + (element ? 40 : 0));
            if (element)
                for (int32_t s : r.sizes)
                    PutInt(out, s);
            out += r.text;
            continue;
        }
        // A kind read from another file may be missing from the kind table: its size then
        // goes in front of the payload, as the reader expects, or the file could not be read back.
        const bool listed = std::any_of(KindTable.begin(), KindTable.end(),
                                        [&r](const std::pair<int32_t, int32_t> &k) { return k.first == r.kind; });
        // Ten sizes of 4 bytes make the 40. An integer element therefore takes 40 + 4 = 44 bytes
        // and a real one 40 + 8 = 48.
        if (!listed)
            PutInt(out, (element ? 40 : 0) + r.components() * ((r.kind & VarKindReal) ? 8 : 4));
        if (element)
            for (int32_t s : r.sizes)
                PutInt(out, s);
        for (int k = 0; k < r.components(); ++k) {
            if (r.kind & VarKindReal)
                PutReal(out, r.values[static_cast<size_t>(k)]);
            else
                PutInt(out, ClampToInt(r.values[static_cast<size_t>(k)]));
        }
    }
    return out;
}

// Puts a zero byte at the end of each full block, where TVarFileReader::byte skips it. With blocks
// of 4096 a block carries 4095 stream bytes. The filler is added only when another byte follows,
// so a stream of exactly 4095 bytes gets none.
std::string BlockVariableStream(const std::string &stream)
{
    std::string out;
    out.reserve(stream.size() + stream.size() / (VarFileBlockSize - 1) + 1);
    for (char c : stream) {
        if (out.size() % VarFileBlockSize == VarFileBlockSize - 1)
            out += '\0';
        out += c;
    }
    return out;
}

// False means the data is cut short or contradicts itself; records may then hold those decoded
// before the fault, so the caller should drop them.
bool DecodeVariableFile(const std::string &fileBytes, std::vector<TVarFileRecord> &records)
{
    records.clear();
    TVarFileReader in(fileBytes);
    int32_t headerLength = 0;
    if (!in.int32(headerLength))
        return false;
    // Brings any length into 0 to 99, which bounds the read below: 120 becomes 20, and -30 becomes
    // 70.
    headerLength %= 100;
    if (headerLength < 0)
        headerLength += 100;
    std::string header;
    if (!in.bytes(header, headerLength + 1, headerLength))
        return false;
    // Another header is no error: the file counts as one without variables, and records stays
    // empty.
    if (header != VarFileHeader)
        return true;
    int32_t kinds = 0;
    if (!in.int32(kinds) || kinds < 0 || kinds > 64)
        return false;
    std::vector<std::pair<int32_t, int32_t>> table;
    for (int32_t i = 0; i < kinds; ++i) {
        int32_t kind = 0, size = 0;
        if (!in.int32(kind) || !in.int32(size) || size < 0)
            return false;
        table.emplace_back(kind, size);
    }
    int32_t count = 0;
    if (!in.int32(count) || count < 0)
        return false;
    // The count cannot be trusted for a reservation: every record must really be there.
    for (int32_t i = 0; i < count; ++i) {
        PumpAfterRecords(static_cast<size_t>(i) + 1);
        TVarFileRecord r;
        int32_t code = 0;
        if (!in.int32(code) || !in.int32(r.index) || !in.int32(r.kind))
            return false;
        r.code = code;
        int32_t size = -1;
        // The search runs to the end, so for a kind listed twice the last size wins. A kind not
        // found keeps -1 and has its size read from the stream.
        for (const auto &[k, s] : table)
            if (k == r.kind)
                size = s;
        if (size < 0 && !in.int32(size))
            return false;
        if (size < 0)
            return false;
        const bool text = (r.kind & VarKindText) != 0;
        const bool element = (r.kind & VarKindElement) != 0;
        std::string payload;
        if (text) {
            int64_t rest = size;
            if (element) {
                if (rest < 40)
                    return false;
                for (int32_t &s : r.sizes)
                    if (!in.int32(s))
                        return false;
                rest -= 40;
            }
            // Texts come back whole (as long as a text may be).
            if (!in.bytes(r.text, rest, MaxStringValueLength))
                return false;
        } else {
            // The whole payload is taken by its stated size before it is interpreted, so a size
            // that does not suit the kind still leaves the reader at the next record.
            if (!in.bytes(payload, size, VarFileBlockSize))
                return false;
            // A payload read back from its own bytes: the filler rule does not apply inside it.
            size_t at = 0;
            auto int32At = [&](int32_t &v) {
                if (at + 4 > payload.size())
                    return false;
                std::memcpy(&v, payload.data() + at, 4);
                at += 4;
                return true;
            };
            auto realAt = [&](double &v) {
                if (at + 8 > payload.size())
                    return false;
                std::memcpy(&v, payload.data() + at, 8);
                at += 8;
                return true;
            };
            // A payload that is too short is filled up rather than refused: missing sizes become
            // -1 and missing values 0. With 10 bytes for an integer element, two sizes are read,
            // the other eight become -1 and the value 0.
            if (element)
                for (int32_t &s : r.sizes)
                    if (!int32At(s))
                        s = -1;
            for (int k = 0; k < r.components(); ++k) {
                double v = 0;
                if (r.kind & VarKindReal) {
                    if (!realAt(v))
                        v = 0;
                } else {
                    int32_t iv = 0;
                    if (!int32At(iv))
                        iv = 0;
                    v = iv;
                }
                r.values[static_cast<size_t>(k)] = v;
            }
        }
        records.push_back(std::move(r));
    }
    return true;
}

// Encoding comes first, so a run stopped during it has not touched the existing file.
void WriteVariableFile(int32_t n, const std::vector<TVarFileRecord> &records)
{
    const std::string bytes = BlockVariableStream(EncodeVariableRecords(records));
    if (!WriteFileReplacing(ToQString(VariableFileName(n)), bytes))
        RaiseStackError(n);
}

std::vector<TVarFileRecord> ReadVariableFile(int32_t n)
{
    std::string bytes;
    // A variable file holds at most what the variables of a run can: a larger one is foreign.
    if (!ReadFileBytes(ToQString(VariableFileName(n)), bytes, nullptr, int64_t(256) * 1024 * 1024))
        RaiseStackError(n);
    std::vector<TVarFileRecord> records;
    if (!DecodeVariableFile(bytes, records))
        RaiseStackError(n);
    return records;
}

// A null block is skipped, so a caller without locals still gets the globals. StoreVariableRecord
// is stricter and raises an error.
void ListVariables(TVariableBlock *globals, TVariableBlock *locals, std::vector<TVarFileRecord> &records)
{
    records.clear();
    for (int bank : {203, 204, 206, 207, 209, 210}) {
        TVariableBlock *block = IsLocalBank(bank) ? locals : globals;
        if (block)
            ListBlock(records, *block, bank);
    }
}

// Records are stored one after another with no way back: when one raises an error, those before it
// stay stored.
void StoreVariableRecords(const std::vector<TVarFileRecord> &records, TVariableBlock *globals,
                          TVariableBlock *locals)
{
    size_t done = 0;
    for (const TVarFileRecord &r : records) {
        PumpAfterRecords(++done);
        StoreVariableRecord(r, globals, locals);
    }
}

void StoreVariableRecord(const TVarFileRecord &r, TVariableBlock *globals, TVariableBlock *locals)
{
    const int bank = BankOf(r.code);
    const int slot = SlotOf(r.code);
    // A code from any other bank is ignored without an error.
    if (!IsVariableBank(bank))
        return;
    TVariableBlock *block = IsLocalBank(bank) ? locals : globals;
    if (!block)
        RaiseCodedError(2);
    const uint8_t type = TypeOfBank(bank);
    if (slot >= 1 && slot < IndexedSlot) {
        StoreCell(VariableSlotAddress(*block, bank, slot), type, r.values[0], r.text);
    } else if (IsIndexedSlot(slot)) {
        // The element is created when the list has none with this index, so loading adds to a list
        // and overwrites matching elements but removes none.
        const TIndexedElement e = FindOrAddIndexedElement(*block, type, slot, r.index);
        const int count = slot == IndexedSlot ? 1 : (slot == IndexedPointSlot ? 2 : 4);
        for (int k = 0; k < count; ++k) {
            if (type == TextType && k > 0)
                break;
            StoreCell(e.components[static_cast<size_t>(k)], type, r.values[static_cast<size_t>(k)], r.text);
        }
    } else if (IsArraySlot(slot)) {
        const size_t a = static_cast<size_t>(slot - FirstArraySlot);
        // An array already declared keeps its own sizes and the recorded ones are ignored.
        // Otherwise the first of its records declares it, and the following ones find it declared.
        bool declared = true;
        if (type == TextType && !block->textArrays[a].declared())
            declared = DeclareFromSizes(block->textArrays[a], r.sizes, *block);
        else if (type == RealType && !block->realArrays[a].declared())
            declared = DeclareFromSizes(block->realArrays[a], r.sizes, *block);
        else if (type == IntegerType && !block->intArrays[a].declared())
            declared = DeclareFromSizes(block->intArrays[a], r.sizes, *block);
        if (!declared)
            throw ESyntaxError(TUiText{2140});
        // With an array declared earlier, the recorded index need not fit, so the address is
        // checked before storing.
        void *cell = ArrayElementAddress(*block, r.code, r.index);
        if (!cell)
            throw ESyntaxError(TUiText{2141});
        StoreCell(cell, type, r.values[0], r.text);
    } else {
        // What is left are compound slots, whose parts are slots of the same bank: value k goes
        // into the variable at parts[k]. A slot with fewer than two parts is no compound and is
        // passed over.
        std::array<int, 4> parts{};
        uint8_t flags = 0;
        const int count = CompoundParts(slot, parts, flags);
        if (count < 2)
            return;
        // A text compound keeps its text in the first component, as the writer stores it.
        for (int k = 0; k < count && !(type == TextType && k > 0); ++k)
            StoreCell(VariableSlotAddress(*block, bank, parts[static_cast<size_t>(k)]), type,
                      r.values[static_cast<size_t>(k)], r.text);
    }
}

} // namespace tamrie
