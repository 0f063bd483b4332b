# The database a FIFO that no one writes.
rm SATEL.DAT
mkfifo SATEL.DAT
