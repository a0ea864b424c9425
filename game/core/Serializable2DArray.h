#pragma once
// Two- and N-dimensional data in a flat, storable form.
//
// Serializable2DArray: a jagged 2-D array stored as "_values" (every row's elements, rows one
// after the other) and "_counts" (the length of each row). Bad rows and positions are ignored
// by writers and give T's default to readers. After Pop1D alone the removed row's values stay
// behind the last row until the next Resize1D; the flat operations still see them.
//
// SerializableMultiDConstantSizeArray: an N-dimensional array of fixed size stored as
// "_multiDCount" (the size of each dimension) and "_values" (row-major, the last index fastest).
//
// Clone() gives a new array that shares the storage of this one.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "game/core/ContainerUtils.h"
#include "game/frame/log/LogManager.h"

template <class T>
class Serializable2DArray {
public:
    int OneDCount() const { return static_cast<int>(_counts->size()); }
    int SingleDCount() const { return _values ? static_cast<int>(_values->size()) : 0; }

    void Clear() {
        _values->clear();
        _counts->clear();
    }

    void Push1D() { _counts->push_back(0); }
    void Pop1D() {
        if (!_counts->empty()) _counts->pop_back();
    }

    // Row count becomes `count`; the values are then trimmed or grown to the rows' total.
    void Resize1D(int count) {
        while (OneDCount() > count && OneDCount() > 0) Pop1D();
        while (OneDCount() < count) Push1D();
        int total = CalcTotalCount();
        if (total != SingleDCount()) ContainerUtils::Resize(_values.get(), total, [] { return T{}; });
    }

    int Get2DCount(int i) const { return IsRow(i) ? (*_counts)[static_cast<std::size_t>(i)] : 0; }

    // Every row length is 0 or more and together they cover exactly the stored values.
    bool IsWellFormed() const {
        long long total = 0;
        for (int c : *_counts) {
            if (c < 0) return false;
            total += c;
        }
        return total == SingleDCount();
    }

    // A negative count empties the row; a missing row is left alone.
    void Resize2D(int i, int count) {
        if (!IsRow(i)) return;
        while (Get2DCount(i) > count && Get2DCount(i) > 0) Pop2D(i);
        while (Get2DCount(i) < count) {
            int before = Get2DCount(i);
            Push2D(i, T{});
            if (Get2DCount(i) == before) return;  // stored data too short to grow the row
        }
    }

    void Push2D(int i, const T& value) {
        int s = Get2DStartIndex(i);
        if (s < 0 || s > SingleDCount()) return;
        int at = s == SingleDCount() ? s : s + Get2DCount(i);
        if (at > SingleDCount()) return;
        _values->insert(_values->begin() + at, value);
        ++(*_counts)[static_cast<std::size_t>(i)];
    }

    void Pop2D(int i) {
        if (Get2DCount(i) <= 0) return;
        RemoveAt(i, Get2DCount(i) - 1);
    }

    void RemoveAt(int i, int j) {
        int at = Position(i, j);
        if (at < 0) return;
        _values->erase(_values->begin() + at);
        --(*_counts)[static_cast<std::size_t>(i)];
    }

    std::vector<T> Get1DValue(int i) const {
        std::vector<T> row;
        for (int j = 0; j < Get2DCount(i); ++j) row.push_back(Get2DValue(i, j));
        return row;
    }

    T Get2DValue(int i, int j) const {
        int at = Position(i, j);
        return at < 0 ? T{} : (*_values)[static_cast<std::size_t>(at)];
    }

    void Set2DValue(int i, int j, const T& value) {
        int at = Position(i, j);
        if (at >= 0) (*_values)[static_cast<std::size_t>(at)] = value;
    }

    T GetSingleD(int index) const {
        if (index < 0 || index >= SingleDCount()) return T{};
        return (*_values)[static_cast<std::size_t>(index)];
    }

    void SetSingleD(int index, const T& value) {
        if (index < 0 || index >= SingleDCount()) return;
        (*_values)[static_cast<std::size_t>(index)] = value;
    }

    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("_values", &Serializable2DArray::_values),
                               engine::JsonField("_counts", &Serializable2DArray::_counts));
    }

protected:
    Serializable2DArray() = default;

    // The derived class's copy, sharing this one's lists.
    template <class Derived>
    Derived CloneAs() const {
        Derived copy;
        auto& base = static_cast<Serializable2DArray&>(copy);
        base._values = _values;
        base._counts = _counts;
        return copy;
    }

private:
    bool IsRow(int i) const { return i >= 0 && i < OneDCount(); }

    // start(i): the sum of the lengths of the rows before i; -1 when i is no row.
    int Get2DStartIndex(int i) const {
        if (!IsRow(i)) return -1;
        int s = 0;
        for (int r = 0; r < i; ++r) s += (*_counts)[static_cast<std::size_t>(r)];
        return s;
    }

    int CalcTotalCount() const {
        int total = 0;
        for (int c : *_counts) total += c;
        return total;
    }

    // The flat position of (i, j); -1 outside the row or beyond the stored values.
    int Position(int i, int j) const {
        if (!IsRow(i) || j < 0 || j >= Get2DCount(i)) return -1;
        int at = Get2DStartIndex(i) + j;
        return at < SingleDCount() ? at : -1;
    }

    std::shared_ptr<std::vector<T>> _values = std::make_shared<std::vector<T>>();
    std::shared_ptr<std::vector<int>> _counts = std::make_shared<std::vector<int>>();
};

template <class T>
class SerializableMultiDConstantSizeArray {
public:
    // Every element back to T's default.
    void Clear() {
        if (!_values) return;
        for (auto& v : *_values) v = T{};
    }

    template <class... I>
    T GetValue(I... indexParams) const {
        int at = CheckedIndex({static_cast<int>(indexParams)...});
        return at < 0 ? T{} : (*_values)[static_cast<std::size_t>(at)];
    }

    template <class... I>
    void SetValue(const T& value, I... indexParams) {
        int at = CheckedIndex({static_cast<int>(indexParams)...});
        if (at >= 0) (*_values)[static_cast<std::size_t>(at)] = value;
    }

    static auto JsonFields() {
        return std::make_tuple(engine::JsonField("_multiDCount", &SerializableMultiDConstantSizeArray::_multiDCount),
                               engine::JsonField("_values", &SerializableMultiDConstantSizeArray::_values));
    }

protected:
    SerializableMultiDConstantSizeArray() = default;
    // No sizes, or an empty list of them, give an array without storage.
    explicit SerializableMultiDConstantSizeArray(const std::vector<int>& multiDCount) {
        if (multiDCount.empty()) return;
        std::size_t total = 1;
        for (int size : multiDCount) total *= static_cast<std::size_t>(size > 0 ? size : 0);
        _multiDCount = std::make_shared<std::vector<int>>(multiDCount);
        _values = std::make_shared<std::vector<T>>(total);
    }

    template <class Derived>
    Derived CloneAs() const {
        Derived copy;
        auto& base = static_cast<SerializableMultiDConstantSizeArray&>(copy);
        base._multiDCount = _multiDCount;
        base._values = _values;
        return copy;
    }

private:
    int DCount() const { return _multiDCount ? static_cast<int>(_multiDCount->size()) : 0; }

    static std::string IndexText(const std::vector<int>& indexParams) {
        std::string text = "[";
        for (std::size_t i = 0; i < indexParams.size(); ++i) {
            if (i > 0) text += ",";
            text += std::to_string(indexParams[i]);
        }
        return text + "]";
    }

    int GetIndex(const std::vector<int>& indexParams) const {
        if (!_multiDCount || static_cast<int>(indexParams.size()) != DCount()) {
            LogManager::LogError("Mismatch d count param count ", indexParams.size(), " while d count ", DCount());
            return -1;
        }
        int result = 0, factor = 1;
        for (int d = DCount() - 1; d >= 0; --d) {
            int index = indexParams[static_cast<std::size_t>(d)];
            int size = (*_multiDCount)[static_cast<std::size_t>(d)];
            if (index < 0 || index >= size) {
                LogManager::LogError("Invalid param ", IndexText(indexParams));
                return -1;
            }
            result += index * factor;
            factor *= size;
        }
        return result;
    }

    // A bad index is logged here once more, after GetIndex's own line.
    int CheckedIndex(const std::vector<int>& indexParams) const {
        int at = GetIndex(indexParams);
        if (at < 0 || !_values || at >= static_cast<int>(_values->size())) {
            LogManager::LogError("Invalid param ", IndexText(indexParams));
            return -1;
        }
        return at;
    }

    std::shared_ptr<std::vector<int>> _multiDCount;
    std::shared_ptr<std::vector<T>> _values;
};

class IntSerializable2DArray : public Serializable2DArray<int> {
public:
    IntSerializable2DArray() = default;
    IntSerializable2DArray Clone() const { return CloneAs<IntSerializable2DArray>(); }
};

class StringSerializable2DArray : public Serializable2DArray<std::string> {
public:
    StringSerializable2DArray() = default;
    StringSerializable2DArray Clone() const { return CloneAs<StringSerializable2DArray>(); }
};

class Vector2Serializable2DArray : public Serializable2DArray<engine::Vector2> {
public:
    Vector2Serializable2DArray() = default;
    Vector2Serializable2DArray Clone() const { return CloneAs<Vector2Serializable2DArray>(); }
};

// Scene objects held weakly; no stored form.
class SceneObjectSerializable2DArray : public Serializable2DArray<engine::Ref<engine::SceneObject>> {
public:
    SceneObjectSerializable2DArray() = default;
    SceneObjectSerializable2DArray Clone() const { return CloneAs<SceneObjectSerializable2DArray>(); }
};
