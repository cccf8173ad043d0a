-- SQLite cannot write through a view by itself: the password update of 화주로그인 goes to 화주아이디.
CREATE TRIGGER IF NOT EXISTS 화주로그인_수정 INSTEAD OF UPDATE ON 화주로그인
BEGIN
  UPDATE 화주아이디
     SET 화주비밀번호 = NEW.화주비밀번호, 회사아이디 = NEW.회사아이디, 거래처명 = NEW.거래처명,
         휴대폰 = NEW.휴대폰, 전화번호 = NEW.전화번호
   WHERE 화주아이디 = OLD.화주아이디;
END;
