mkdir MAIL.IN
