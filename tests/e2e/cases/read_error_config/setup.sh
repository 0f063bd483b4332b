# Every read of /proc/self/mem fails (EIO): a read error that root meets too.
rm KEPSRV.CFG
ln -s /proc/self/mem KEPSRV.CFG
