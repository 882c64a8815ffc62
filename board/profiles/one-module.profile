# An eight-port unit: only serial module 1 is fitted.
source "$BOARD_PROFILES/default.profile"
MODULE2=none
