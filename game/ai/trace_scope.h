// Pushes a routine's trace label for the length of a scope.
#pragma once

#include "app/trace_stack.h"

class TraceScope {
  public:
    explicit TraceScope(const char* label) { PushDStack(label); }
    ~TraceScope() { PopDStack(); }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;
};
