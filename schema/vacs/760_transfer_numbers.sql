-- The sequence number of the transfer requests sent to the bank-transfer relay: one row whose user_num
-- holds, as text, the last number given out.
CREATE TABLE IF NOT EXISTS mtte_qadfnum (
  user_num VARCHAR(20)
);
INSERT INTO mtte_qadfnum (user_num) SELECT '0' WHERE NOT EXISTS (SELECT 1 FROM mtte_qadfnum);
