/*
 * Turns time cells into elements and supplies the array operations that need more than the
 * template offers: comparing texts and widening times of day into weekly entries.
 */
#include "game/data/tables/TableDataArray.h"

void TimeSpanOfDayArrayElement::MapData(ITableSerializer& serializer, int lineIndex) {
    // Cleared first so that no text from a previous group can pass for this one's.
    TimeStr.clear();
    serializer.Parse(lineIndex, TimeStr);
    _valid = !TimeStr.empty();
    // The :: is needed because the member TimeSpan hides the type. An empty text is skipped as an
    // unused group, while a malformed one throws to TableDataArray::MapData.
    if (_valid) TimeSpan = ::TimeSpan::Parse(TimeStr);
}

void WeekTimeSpanOfDayArrayElement::MapData(ITableSerializer& serializer, int lineIndex) {
    IsWeek = true;
    // The weekday cell comes before the time cell, and it is consumed even when the time turns out
    // empty.
    serializer.Parse(lineIndex, WeekDay);
    TimeStr.clear();
    serializer.Parse(lineIndex, TimeStr);
    _valid = !TimeStr.empty();
    if (_valid) TimeSpan = ::TimeSpan::Parse(TimeStr);
}

bool StringDataArray::IsEqual(const std::vector<std::string>* values) const {
    if (Count() == 0) return true;
    if (!values || values->size() != _elements->size()) return false;
    // Counts down without an unsigned wrap: for 3 values i is 2, 1, 0, and the test fails before
    // another pass.
    for (std::size_t i = values->size(); i-- > 0;)
        if ((*_elements)[i].Param != (*values)[i]) return false;
    return true;
}

WeekTimeSpanOfDayArray::WeekTimeSpanOfDayArray(const TimeSpanOfDayArray& timeSpanOfDayArray)
    : TableDataArray(timeSpanOfDayArray.Count()) {
    // Copies into a list of its own, so later changes to the source do not show here. WeekDay
    // stays 0 and TimeStr empty.
    for (const auto& day : timeSpanOfDayArray.Elements()) {
        WeekTimeSpanOfDayArrayElement element;
        element.IsWeek = false;
        element.TimeSpan = day.TimeSpan;
        _elements->push_back(element);
    }
}
