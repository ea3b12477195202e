#pragma once
// The private copy of a numbered table (nodes or elements) that the Key In dialogs edit: record n at
// index n - 1, number 0 an empty slot. The model is not touched until ReplaceTable puts the copy in
// place, and that happens only once the new table has been built whole.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/DataFileReader.h"
#include "model/TableMemory.h"

// The highest number a keyed-in node or element may take: the data file refuses anything above it.
constexpr std::int32_t kMaxKeyInNumber = kMaxDataFileRecords;

template <class Record>
class KeyInCopy {
public:
    // Copies every record of `table` (at least one record of block); an empty slot comes empty, so that a
    // number keyed into it takes nothing of a record deleted before (a condition whose function has gone
    // since). False when memory runs out, with the copy as it was.
    bool Load(const pellora::RecordTable<Record>& table) {
        pellora::RecordTable<Record> copy;
        if (!AllocateTable(copy, table.Count())) return false;
        copy.SetCount(table.Count());
        for (std::size_t i = 0; i < table.Count(); ++i) copy[i] = table[i].number != 0 ? table[i] : Record{};
        records_ = std::move(copy);
        loaded_ = true;
        return true;
    }
    bool Loaded() const { return loaded_; }

    std::size_t Count() const { return records_.Count(); }

    // The record of a used number; null for an empty slot or a number outside the copy.
    Record* Used(std::int32_t number) {
        Record* r = records_.ByNumber(number);
        return r && static_cast<std::size_t>(number) <= Count() && r->number != 0 ? r : nullptr;
    }
    const Record* Used(std::int32_t number) const { return const_cast<KeyInCopy*>(this)->Used(number); }

    // The record that `number` (1 .. kMaxKeyInNumber) is stored in, the copy grown zero-filled to reach
    // it; a slot emptied since the copy was loaded keeps the fields it had. Null when the number is out of
    // range or memory runs out (the copy is then unchanged).
    Record* Slot(std::int32_t number) {
        if (number < 1 || number > kMaxKeyInNumber) return nullptr;
        const auto n = static_cast<std::size_t>(number);
        if (n > Count()) {
            if (!ReserveRecords(records_, n)) return nullptr;
            records_.SetCount(n);
        }
        return &records_[n - 1];
    }

    // Empties a used slot; its other fields stay.
    void Delete(std::int32_t number) {
        if (Record* r = Used(number)) r->number = 0;
    }
    void DeleteAll() {
        for (Record& r : records_) r.number = 0;
    }

    // The used numbers in ascending order.
    std::vector<std::int32_t> UsedNumbers() const {
        std::vector<std::int32_t> numbers;
        for (const Record& r : records_)
            if (r.number != 0) numbers.push_back(r.number);
        return numbers;
    }

    // Builds a table of the records up to the highest used number and only then puts it in place of
    // `table`. False when memory runs out, with `table` unchanged.
    bool ReplaceTable(pellora::RecordTable<Record>& table) const {
        std::size_t highest = Count();
        while (highest > 0 && records_[highest - 1].number == 0) --highest;
        pellora::RecordTable<Record> fresh;
        if (!AllocateTable(fresh, highest)) return false;
        fresh.SetCount(highest);
        for (std::size_t i = 0; i < highest; ++i) fresh[i] = records_[i];
        table = std::move(fresh);
        return true;
    }

private:
    pellora::RecordTable<Record> records_;
    bool loaded_ = false;
};
