# A FIFO as the run log, and 3,000 unknown commands: more log than a pipe holds.
mkfifo KEPSRV.LOG
for i in $(seq 3000); do printf 'hello\r\n'; done >> MESSAGE.TXT
printf '/EX\r\n' >> MESSAGE.TXT
