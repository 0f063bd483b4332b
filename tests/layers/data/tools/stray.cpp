// A module left among the scripts.
int Stray() { return 0; }
