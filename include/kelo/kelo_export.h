#ifndef KELO_KELO_EXPORT_H
#define KELO_KELO_EXPORT_H

/* Marks the public API: libkelo_module exports these names and hides everything else. */
#define KELO_EXPORT __attribute__((visibility("default")))

#endif
