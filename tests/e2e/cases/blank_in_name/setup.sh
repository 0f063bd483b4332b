# As ctrl_z_in_name, with a blank where that case has a Ctrl-Z: the expected files are the
# same (expected/ is that case's), so the Ctrl-Z changes nothing but the one byte.
printf 'CTRL Z' | dd of=SATEL.DAT bs=1 seek=0 conv=notrunc status=none
