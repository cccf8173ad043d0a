-- Transfer requests of the virtual accounts: one row per transfer the bank-transfer relay accepted, and
-- the requests that belong to a freight order (일련번호 = the order's key). Dates 'yyyymmdd' and times
-- 'hhmmss' are text written by the program; amounts are whole won.
CREATE TABLE IF NOT EXISTS vacs_transfer (
  순번 IDENTITY_PK,
  일련번호 VARCHAR(40),
  tr_il VARCHAR(8) NOT NULL DEFAULT '',
  tr_si VARCHAR(6) NOT NULL DEFAULT '',
  v_start VARCHAR(200),
  v_end VARCHAR(200),
  v_info VARCHAR(300),
  vMoney BIGINT,
  susumoney BIGINT,
  carno VARCHAR(50),
  gubun VARCHAR(20),
  user_num VARCHAR(7),
  iacct_from VARCHAR(20),
  iacct_to VARCHAR(20),
  tr_amt BIGINT NOT NULL DEFAULT 0,
  cont VARCHAR(300)
);
CREATE INDEX IF NOT EXISTS ix_vacs_transfer_일련번호 ON vacs_transfer (일련번호);
CREATE INDEX IF NOT EXISTS ix_vacs_transfer_from ON vacs_transfer (iacct_from, tr_il);
CREATE INDEX IF NOT EXISTS ix_vacs_transfer_to ON vacs_transfer (iacct_to, tr_il);

-- The movements between virtual accounts: what the ledger and the balances read.
CREATE VIEW IF NOT EXISTS 뷰_거래내역 AS
  SELECT tr_il, tr_si, iacct_from, iacct_to, tr_amt, v_start, v_end, v_info, vMoney, susumoney, carno,
         cont AS Cont
    FROM vacs_transfer;
