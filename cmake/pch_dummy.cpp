// Anchor source for the precompiled-header targets.
