ln -s ./MAIL.IN message.lnk
