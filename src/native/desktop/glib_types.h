#pragma once

// GLib's types as declared by GLib itself, for headers that hold pointers to
// them without taking in all of GIO.

// NOLINTBEGIN: GLib's own names
typedef struct _GMainContext GMainContext;
typedef struct _GCancellable GCancellable;
// NOLINTEND
