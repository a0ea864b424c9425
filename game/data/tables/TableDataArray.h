/*
 * Reads a run of equal cell groups from a table row into a list. TableDataArray asks its element
 * type to map one group at a time, keeps those that call themselves valid and discards the rest.
 * The element classes decide how many cells a group takes and what makes it valid. Copies of an
 * array share one element list, so a change through one copy shows in the others.
 */
#pragma once
// A fixed number of repeated cell groups of one row (several drop entries, several times of
// day side by side), read through the cell reader; only the valid groups are kept.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "game/data/tables/ITableSerializer.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TimeSpan.h"

// What an element has to offer. SkipField must pass over as many cells as MapData reads, or the
// fields after the array would read the wrong cells; the array also needs a default constructor to
// reset its work element.
class ITableDataArrayElement {
public:
    virtual ~ITableDataArrayElement() = default;
    virtual void MapData(ITableSerializer& serializer, int lineIndex) = 0;
    virtual void SkipField(ITableSerializer& serializer, int lineIndex) = 0;
    virtual bool Valid() const = 0;
};

// The declared destructor suppresses the implicit move operations, so moving an array copies it:
// the list is then shared and the source's pointer does not become null.
template <class T>
class TableDataArray {
public:
    // The limit is the number of groups to read, not of elements to expect; with 0, MapData reads
    // nothing.
    explicit TableDataArray(int maxCount = 0) : _maxCount(maxCount) {}
    // Copies the given elements, so the caller's vector stays independent.
    explicit TableDataArray(const std::vector<T>& elements)
        : _maxCount(static_cast<int>(elements.size())), _elements(std::make_shared<std::vector<T>>(elements)) {}
    virtual ~TableDataArray() = default;

    // With isStopAfterInvalid the first invalid group ends the reading and the remaining groups
    // are passed over; without it an invalid group is simply read over by the next one.
    void MapData(ITableSerializer& serializer, int lineIndex, bool isStopAfterInvalid) {
        // An element that throws, such as a malformed time, ends the reading of this array only;
        // the groups kept so far stay and the exception does not reach the row.
        try {
            // Appends without clearing, so mapping the same array twice adds the second row's
            // groups to the first's.
            for (int i = 1; i <= _maxCount; ++i) {
                _mapElement.MapData(serializer, lineIndex);
                if (_mapElement.Valid()) {
                    _elements->push_back(std::move(_mapElement));
                    // The moved-from element is in an unspecified state; a new one brings back the
                    // defaults before the next group.
                    _mapElement = T();
                } else if (isStopAfterInvalid) {
                    // Moves the cursor past the unread groups. With _maxCount 4 and group 2
                    // invalid, the loop runs 4 - 2 = 2 times, for groups 3 and 4.
                    for (int rest = 0; rest < _maxCount - i; ++rest) _mapElement.SkipField(serializer, lineIndex);
                    break;
                }
            }
        } catch (const std::exception& e) {
            LogManager::LogException(e.what());
        }
    }

    void SkipField(ITableSerializer& serializer, int lineIndex) {
        for (int i = 0; i < _maxCount; ++i) serializer.SkipField(lineIndex);
    }

    // Counts the valid groups kept, which may be fewer than MaxCount.
    int Count() const { return static_cast<int>(_elements->size()); }
    int MaxCount() const { return _maxCount; }
    // Null outside 0 .. Count() - 1.
    const T* operator[](int index) const {
        // The negative test comes first, since the cast would turn -1 into a huge index. The
        // pointer aims into the list, so appending or clearing through any sharing copy can
        // invalidate it.
        return index < 0 || index >= Count() ? nullptr : &(*_elements)[static_cast<std::size_t>(index)];
    }
    const std::vector<T>& Elements() const { return *_elements; }

    // Shares the element list with this array.
    TableDataArray Clone() const { return *this; }

    // Grows the shared list, so copies of this array see the new elements too, while their own
    // MaxCount stays as it was.
    TableDataArray& AddRangle(const TableDataArray& other) {
        _maxCount += other._maxCount;
        // Inserting a vector's own range into itself is not allowed and could read freed memory
        // when it grows, hence the copy.
        std::vector<T> appended = *other._elements;  // other may share our list
        _elements->insert(_elements->end(), appended.begin(), appended.end());
        return *this;
    }

    // Empties the list for each array that shares it, but sets the limit of this one only.
    void Clear(int maxCount) {
        _maxCount = maxCount;
        _elements->clear();
    }

protected:
    int _maxCount = 0;
    std::shared_ptr<std::vector<T>> _elements = std::make_shared<std::vector<T>>();
    // Work element that each group is read into before it is judged and moved to the list.
    T _mapElement;
};

class IntDataArrayElement : public ITableDataArrayElement {
public:
    int Param = -1;
    void MapData(ITableSerializer& serializer, int lineIndex) override { serializer.Parse(lineIndex, Param); }
    void SkipField(ITableSerializer& serializer, int lineIndex) override { serializer.SkipField(lineIndex); }
    // -1 is reserved as the mark of an unused group, so it cannot be stored as a real value; 0 and
    // other negatives are kept.
    bool Valid() const override { return Param != -1; }
};

class StringDataArrayElement : public ITableDataArrayElement {
public:
    std::string Param;
    void MapData(ITableSerializer& serializer, int lineIndex) override { serializer.Parse(lineIndex, Param); }
    void SkipField(ITableSerializer& serializer, int lineIndex) override { serializer.SkipField(lineIndex); }
    bool Valid() const override { return !Param.empty(); }
};

class TwoIntDataArrayElement : public ITableDataArrayElement {
public:
    int First = -1;
    int Second = -1;
    void MapData(ITableSerializer& serializer, int lineIndex) override {
        serializer.Parse(lineIndex, First).Parse(lineIndex, Second);
    }
    void SkipField(ITableSerializer& serializer, int lineIndex) override {
        serializer.SkipField(lineIndex).SkipField(lineIndex);
    }
    // Both cells must be set: (3, -1) is dropped as a whole.
    bool Valid() const override { return First != -1 && Second != -1; }
};

class TableTemplateDropData : public ITableDataArrayElement {
public:
    int MatterId = -1;
    int Prob = -1;
    void MapData(ITableSerializer& serializer, int lineIndex) override {
        serializer.Parse(lineIndex, MatterId).Parse(lineIndex, Prob);
    }
    void SkipField(ITableSerializer& serializer, int lineIndex) override {
        serializer.SkipField(lineIndex).SkipField(lineIndex);
    }
    // Only the id decides: (5, -1) is kept, so a reader of Prob may meet -1.
    bool Valid() const override { return MatterId != -1; }
};

class TimeSpanOfDayArrayElement : public ITableDataArrayElement {
public:
    std::string TimeStr;
    ::TimeSpan TimeSpan;

    // A time text that is no time throws std::invalid_argument.
    void MapData(ITableSerializer& serializer, int lineIndex) override;
    void SkipField(ITableSerializer& serializer, int lineIndex) override { serializer.SkipField(lineIndex); }
    bool Valid() const override { return _valid; }
    // Lets code that fills an element by hand mark it, since otherwise only MapData sets the flag.
    void SetValid(bool valid) { _valid = valid; }

protected:
    bool _valid = false;
};

class WeekTimeSpanOfDayArrayElement : public ITableDataArrayElement {
public:
    // False stands for an entry of every day, as the conversion from TimeSpanOfDayArray makes
    // them; MapData sets it to true. WeekDay has a meaning only in the second case.
    bool IsWeek = false;
    int WeekDay = 0;
    std::string TimeStr;
    ::TimeSpan TimeSpan;

    void MapData(ITableSerializer& serializer, int lineIndex) override;
    void SkipField(ITableSerializer& serializer, int lineIndex) override {
        // Two cells, matching the weekday and the time that MapData reads.
        serializer.SkipField(lineIndex).SkipField(lineIndex);
    }
    bool Valid() const override { return _valid; }
    void SetValid(bool valid) { _valid = valid; }

private:
    bool _valid = false;
};

class StringDataArray : public TableDataArray<StringDataArrayElement> {
public:
    explicit StringDataArray(int maxCount = 0) : TableDataArray(maxCount) {}
    // Element texts against values, compared from the last to the first; an empty array
    // equals anything.
    bool IsEqual(const std::vector<std::string>* values) const;
};

class TimeSpanOfDayArray : public TableDataArray<TimeSpanOfDayArrayElement> {
public:
    explicit TimeSpanOfDayArray(int maxCount = 0) : TableDataArray(maxCount) {}
    explicit TimeSpanOfDayArray(const std::vector<TimeSpanOfDayArrayElement>& elements) : TableDataArray(elements) {}
};

class WeekTimeSpanOfDayArray : public TableDataArray<WeekTimeSpanOfDayArrayElement> {
public:
    explicit WeekTimeSpanOfDayArray(int maxCount = 0) : TableDataArray(maxCount) {}
    // Daily entries with the same times; their Valid flags stay false.
    explicit WeekTimeSpanOfDayArray(const TimeSpanOfDayArray& timeSpanOfDayArray);
};
