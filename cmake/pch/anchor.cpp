// The translation unit the shared precompiled headers are built with; it has nothing of its own.
