# The help file a FIFO that no one writes.
rm KEPSRV.HLP
mkfifo KEPSRV.HLP
