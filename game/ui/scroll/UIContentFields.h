/*
 * Registers the template settings that several list classes have in common, so that a list's own
 * Fields function makes one call here and then adds its extras.
 */
#pragma once
// Template settings the lists share; base-class members are listed on the derived table.
#include "engine/ComponentFields.h"

namespace uicontent_fields {

// A pointer to an inherited member carries the type of the base that declares it; the cast turns
// it into a member pointer of T for the table.
template <class T, class V, class B>
void Add(engine::FieldTable<T>& t, const char* name, V B::*member) {
    t.Field(name, static_cast<V T::*>(member));
}

template <class T>
void Content(engine::FieldTable<T>& t) {
    Add(t, "Content", &T::Content);
    Add(t, "IsFixCut", &T::IsFixCut);
    Add(t, "IsDynamicCut", &T::IsDynamicCut);
    Add(t, "FocusLineIndex", &T::FocusLineIndex);
    Add(t, "IsDelayShowOneByOne", &T::IsDelayShowOneByOne);
    Add(t, "DelayShowTime", &T::DelayShowTime);
    Add(t, "_isAlignCenter", &T::_isAlignCenter);
}

template <class T>
void ScrollView(engine::FieldTable<T>& t) {
    Content(t);
    Add(t, "_arrangement", &T::_arrangement);
    Add(t, "ScrollRect", &T::ScrollRect);
}

}  // namespace uicontent_fields
