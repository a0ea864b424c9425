#pragma once
// The per-frame signal of a screen: the seconds since the last frame.
#include "platform/context/Signal.h"

class TickSignal : public context::Signal<float> {};
