# KEPSRV.CFG a FIFO that no one writes: the defaults are taken, without waiting.
rm KEPSRV.CFG
mkfifo KEPSRV.CFG
mkdir -p SYSTEM/SAT
mv SATEL.DAT SYSTEM/SAT/
