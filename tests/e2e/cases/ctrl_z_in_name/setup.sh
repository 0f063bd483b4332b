# The first record's name 'SAT-7' becomes 'CTRL', Ctrl-Z (26), 'Z': a byte of 32 or less
# inside a name stays in it, and the import file must get a blank in its place.
printf 'CTRL\032Z' | dd of=SATEL.DAT bs=1 seek=0 conv=notrunc status=none
