# Every read of /proc/self/mem fails (EIO): a read error that root meets too.
rm KEPSRV.HLP
ln -s /proc/self/mem KEPSRV.HLP
