# The run log a folder; MAIL.IN is left as it was.
mkdir KEPSRV.LOG
